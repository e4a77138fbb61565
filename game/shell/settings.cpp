#include "settings.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace {

// Set by a load that found a ranking image cut short: the save keeps the store first.
bool g_keep_store_before_save = false;

// The letters are three capitals; the scores and counts are the ones every new game shows.
struct DefaultRow {
  const char* name;
  int32_t score;
  int32_t cleared;
};
constexpr DefaultRow kDefaultRows[2][kRankingRows] = {
    {{"ZAV", 188382, 558}, {"POP", 105375, 399}, {"MIX", 103476, 384}, {"BLO", 99873, 405}, {"PUF", 97200, 367}},
    {{"ACE", 18594, 416}, {"SKY", 16976, 348}, {"FOX", 12382, 207}, {"JOY", 9260, 137}, {"KID", 6650, 152}},
};

// The store holds signed numbers as their 32-bit two's complement.
void PutLe32(uint8_t* p, int32_t v) { plat::PutLe32(p, static_cast<uint32_t>(v)); }
int32_t GetLe32(const uint8_t* p) { return static_cast<int32_t>(plat::Le32(p)); }

// A hand-edited store can hold anything; the game indexes text tables and divides by these.
// (A best puzzle of -2 would divide by zero in the puzzle select.)
int32_t InRange(int32_t v, int32_t lo, int32_t hi, int32_t fallback) { return (v >= lo && v <= hi) ? v : fallback; }

void SanitiseOptions(OptionBlock* o) {
  o->best_puzzle = InRange(o->best_puzzle, -1, 49, -1);
  o->com_level = InRange(o->com_level, 0, 3, 1);
  o->reverse = InRange(o->reverse, 0, 1, 0);
  o->use_10key = InRange(o->use_10key, 0, 1, 1);
  o->bgm_on = InRange(o->bgm_on, 0, 1, 1);
  o->sound_on = InRange(o->sound_on, 0, 1, 1);
  o->mouse_control = InRange(o->mouse_control, 0, 3, 0);
}

// Letter codes index the glyph sheet; a negative score or count would be drawn as garbage.
void SanitiseRecords(RankingTable records[2]) {
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRankingRows; ++r) {
      for (int i = 0; i < kRankingNameLetters; ++i) {
        int32_t& c = records[t].name[r][i];
        if (c < 0 || c > kRankingLetterBlank) c = kRankingLetterBlank;
      }
      if (records[t].score[r] < 0) records[t].score[r] = 0;
      if (records[t].cleared[r] < 0) records[t].cleared[r] = 0;
    }
  }
}

}  // namespace

int RegistryReadDword(const char* name, int32_t* value) {
  uint8_t buf[4] = {0, 0, 0, 0};
  uint32_t size = sizeof buf;
  // The stored type is not checked: any value of up to four bytes is taken as the number.
  if (plat::RegistryQueryValue(kSettingsKeyPath, name, nullptr, buf, &size) != plat::RegResult::Ok) return 0;
  *value = GetLe32(buf);
  return 1;
}

int RegistryWriteDword(const char* name, int32_t value) {
  plat::RegistryTransaction save;
  return RegistryWriteDword(save, name, value) != 0 && save.Commit() ? 1 : 0;
}

namespace {

// RegistryReadBinary with the size stored (*got) on success.
int ReadBinarySized(const char* name, void* buffer, int32_t size, uint32_t* got) {
  if (size < 0) return 0;
  uint32_t n = static_cast<uint32_t>(size);
  if (plat::RegistryQueryValue(kSettingsKeyPath, name, nullptr, buffer, &n) != plat::RegResult::Ok) return 0;
  *got = n;
  return 1;
}

}  // namespace

int RegistryReadBinary(const char* name, void* buffer, int32_t size) {
  uint32_t got = 0;
  return ReadBinarySized(name, buffer, size, &got);
}

int RegistryWriteBinary(const char* name, const void* buffer, int32_t size) {
  plat::RegistryTransaction save;
  return RegistryWriteBinary(save, name, buffer, size) != 0 && save.Commit() ? 1 : 0;
}

int RegistryWriteDword(plat::RegistryTransaction& save, const char* name, int32_t value) {
  uint8_t buf[4];
  PutLe32(buf, value);
  if (!save.CreateKey(kSettingsKeyPath, kSettingsKeyClass)) return 0;
  return save.SetValue(kSettingsKeyPath, name, plat::kRegDword, buf, sizeof buf) ? 1 : 0;
}

int RegistryWriteBinary(plat::RegistryTransaction& save, const char* name, const void* buffer, int32_t size) {
  if (size < 0) return 0;
  if (!save.CreateKey(kSettingsKeyPath, kSettingsKeyClass)) return 0;
  return save.SetValue(kSettingsKeyPath, name, plat::kRegBinary, buffer, static_cast<uint32_t>(size)) ? 1 : 0;
}

int RegistryReadString(const char* name, char* destination) {
  char buf[21] = {};
  uint32_t size = sizeof buf;
  if (destination == nullptr) return 0;
  if (plat::RegistryQueryValue(kSettingsKeyPath, name, nullptr, buf, &size) != plat::RegResult::Ok) return 0;
  // A stored string without its terminator still ends inside the 21 bytes.
  buf[size < sizeof buf ? size : sizeof buf - 1] = '\0';
  std::memcpy(destination, buf, sizeof buf);
  return 1;
}

int RegistryDeletePublisherKey() {
  plat::RegistryDeleteKey("SOFTWARE\\DWERN");
  return 0;
}

void RecordsEncode(const RankingTable records[2], uint8_t out[kRecordsImageSize]) {
  for (int t = 0; t < 2; ++t) {
    uint8_t* base = out + 100 * t;
    for (int r = 0; r < kRankingRows; ++r) {
      for (int i = 0; i < kRankingNameLetters; ++i) PutLe32(base + 12 * r + 4 * i, records[t].name[r][i]);
      PutLe32(base + 60 + 4 * r, records[t].score[r]);
      PutLe32(base + 80 + 4 * r, records[t].cleared[r]);
    }
  }
}

void RecordsDecode(const uint8_t in[kRecordsImageSize], RankingTable records[2]) {
  for (int t = 0; t < 2; ++t) {
    const uint8_t* base = in + 100 * t;
    for (int r = 0; r < kRankingRows; ++r) {
      for (int i = 0; i < kRankingNameLetters; ++i) records[t].name[r][i] = GetLe32(base + 12 * r + 4 * i);
      records[t].score[r] = GetLe32(base + 60 + 4 * r);
      records[t].cleared[r] = GetLe32(base + 80 + 4 * r);
    }
  }
}

int RecordsSetDefault(GameContext* context) {
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRankingRows; ++r) {
      const DefaultRow& row = kDefaultRows[t][r];
      for (int i = 0; i < kRankingNameLetters; ++i) context->records[t].name[r][i] = row.name[i] - 'A';
      context->records[t].score[r] = row.score;
      context->records[t].cleared[r] = row.cleared;
    }
  }
  return 1;
}

int OptionsLoadRegistry(GameContext* context) {
  // The game's start is the one moment no save of its own can be under way.
  plat::RegistryRemoveInterruptedSaves();
  g_keep_store_before_save = false;
  OptionBlock& o = context->options;
  if (!RegistryReadDword("CLEARQUESTION", &o.best_puzzle)) o.best_puzzle = -1;

  // A shorter image fills only its own bytes; the rest of the tables keeps what it held.
  uint8_t image[kRecordsImageSize];
  RecordsEncode(context->records, image);
  uint32_t got = 0;
  if (ReadBinarySized("RECORDS", image, kRecordsImageSize, &got)) {
    if (got < static_cast<uint32_t>(kRecordsImageSize)) {
      // Cut short by something other than this game: the rows past its end are not the
      // player's, so the store is kept as it is before the save replaces them.
      plat::LogLine(
          "the ranking records in the settings file %s are short (%u of %d bytes); "
          "they are read as far as they go, and the file is kept as a backup before the next save",
          plat::RegistryFilePath().c_str(), static_cast<unsigned>(got), kRecordsImageSize);
      g_keep_store_before_save = true;
    }
    RecordsDecode(image, context->records);
    SanitiseRecords(context->records);
  } else {
    RecordsSetDefault(context);
  }

  if (!RegistryReadDword("COMLEVEL", &o.com_level)) o.com_level = 1;
  if (!RegistryReadDword("REVERSE", &o.reverse)) o.reverse = 0;
  if (!RegistryReadDword("ENABLE10KEY", &o.use_10key)) o.use_10key = 1;
  if (!RegistryReadDword("ENABLEBGM", &o.bgm_on)) o.bgm_on = 1;
  if (!RegistryReadDword("ENABLESOUND", &o.sound_on)) o.sound_on = 1;
  if (!RegistryReadDword("ENABLEMOUSE", &o.mouse_control)) o.mouse_control = 0;
  SanitiseOptions(&o);
  return 1;
}

int OptionsSaveRegistry(GameContext* context) {
  const OptionBlock& o = context->options;
  // One write of the store for all eight: a save cut short leaves the old store whole, never
  // some options old and some new.
  plat::RegistryTransaction save;
  if (g_keep_store_before_save) save.KeepBackupFirst();
  RegistryWriteDword(save, "CLEARQUESTION", o.best_puzzle);
  uint8_t image[kRecordsImageSize];
  RecordsEncode(context->records, image);
  RegistryWriteBinary(save, "RECORDS", image, kRecordsImageSize);
  RegistryWriteDword(save, "COMLEVEL", o.com_level);
  RegistryWriteDword(save, "REVERSE", o.reverse);
  RegistryWriteDword(save, "ENABLE10KEY", o.use_10key);
  RegistryWriteDword(save, "ENABLEBGM", o.bgm_on);
  RegistryWriteDword(save, "ENABLESOUND", o.sound_on);
  RegistryWriteDword(save, "ENABLEMOUSE", o.mouse_control);
  if (save.Commit()) g_keep_store_before_save = false;
  return 1;
}
