// Options and ranking records in the settings store: defaults, the 200-byte "RECORDS" image,
// single missing values, wrong sizes and values out of range.
#include "settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config_dir.h"
#include "platform/registry.h"

namespace {

using ShellSettings = ConfigDirTest;

// With all fields starting at zero, a default such as 1 or -1 in a loaded context must have been
// written by the load.
std::unique_ptr<GameContext> NewContext() { return std::make_unique<GameContext>(); }  // zero-filled

// The key is created first because a set fails without it; creating it again when it exists still
// succeeds. A failing ASSERT leaves only this helper, so the calling test runs on after the
// failure is recorded.
void Store(const char* name, uint32_t type, const std::vector<uint8_t>& data) {
  ASSERT_TRUE(plat::RegistryCreateKey(kSettingsKeyPath, kSettingsKeyClass));
  ASSERT_TRUE(plat::RegistrySetValue(kSettingsKeyPath, name, type, data.data(), static_cast<uint32_t>(data.size())));
}

// The number is laid out low byte first by hand, so the expected bytes do not depend on the
// machine. For example, -2 becomes FE FF FF FF.
void StoreDword(const char* name, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  Store(name, plat::kRegDword, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
}

// An empty result means either a failed read or a value of zero bytes. The 1024-byte buffer leaves
// ample room for the largest value saved here, the 200-byte image.
std::vector<uint8_t> Stored(const char* name, uint32_t* type) {
  std::vector<uint8_t> buf(1024);
  uint32_t size = 1024;
  if (plat::RegistryQueryValue(kSettingsKeyPath, name, type, buf.data(), &size) != plat::RegResult::Ok) return {};
  buf.resize(size);
  return buf;
}

// Distinct, valid rows: letters 0..26, scores that use all four bytes.
void FillRecords(RankingTable records[2]) {
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRankingRows; ++r) {
      // Table 0 gets letters 0 to 14 and table 1 starts at 15. The last row of table 1 would be
      // 27, 28, 29 and wraps to 0, 1, 2, which keeps every code in the accepted range.
      for (int i = 0; i < kRankingNameLetters; ++i) records[t].name[r][i] = (t * 15 + r * 3 + i) % 27;
      // All four bytes of a score differ, so a wrong byte order or offset shows up. Table 1 row 2
      // gets 0x02040608 + 2 = 0x0204060A.
      records[t].score[r] = 0x01020304 * (t + 1) + r;
      records[t].cleared[r] = 1000 * t + r;
    }
  }
}

// The seven stored options set away from their defaults.
void SetNonDefaults(OptionBlock* o) {
  o->best_puzzle = 12;
  o->com_level = 3;
  o->reverse = 1;
  o->use_10key = 0;
  o->bgm_on = 0;
  o->sound_on = 0;
  o->mouse_control = 2;
}

// Covers both directions on an empty store: a load that finds nothing fills in defaults, and a
// save then writes a complete set. The load itself returns 1 even though no value was found.
TEST_F(ShellSettings, EmptyStoreGivesTheDefaultsAndTheSaveWritesAllEightValues) {
  auto ctx = NewContext();
  // The context starts at zero, so a marker of 7 is needed to tell "left alone" from "set to
  // zero".
  ctx->options.bgm_test = 7;  // untouched by the load
  EXPECT_EQ(OptionsLoadRegistry(ctx.get()), 1);
  const OptionBlock& o = ctx->options;
  EXPECT_EQ(o.com_level, 1);
  EXPECT_EQ(o.reverse, 0);
  EXPECT_EQ(o.use_10key, 1);
  EXPECT_EQ(o.mouse_control, 0);
  EXPECT_EQ(o.bgm_on, 1);
  EXPECT_EQ(o.sound_on, 1);
  EXPECT_EQ(o.best_puzzle, -1);
  EXPECT_EQ(o.bgm_test, 7);
  auto defaults = NewContext();
  RecordsSetDefault(defaults.get());
  // Without a "RECORDS" value the load must produce the same bytes as RecordsSetDefault, compared
  // over both tables at once.
  EXPECT_EQ(std::memcmp(ctx->records, defaults->records, sizeof ctx->records), 0);
  EXPECT_EQ(ctx->records[0].score[0], 188382);
  EXPECT_EQ(ctx->records[1].cleared[4], 152);
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRankingRows; ++r) {
      for (int i = 0; i < kRankingNameLetters; ++i) {
        EXPECT_GE(ctx->records[t].name[r][i], 0);
        // Code 26 is the blank, so the upper limit of 25 means the default names contain no blank.
        EXPECT_LE(ctx->records[t].name[r][i], 25);  // three capitals
      }
    }
  }

  // The not-stored words stay out of the store.
  ctx->options.stage_select_shown = 1;
  // These two fields are set to non-zero values; if the save wrote them, their names would turn up
  // in the list collected from the file below.
  ctx->options.sound_test = 5;
  EXPECT_EQ(OptionsSaveRegistry(ctx.get()), 1);
  std::string cls;
  ASSERT_TRUE(plat::RegistryKeyClass(kSettingsKeyPath, &cls));
  EXPECT_EQ(cls, "OPTION");
  struct Expect {
    const char* name;
    uint32_t type;
    size_t size;
  };
  const Expect values[] = {
      {"CLEARQUESTION", plat::kRegDword, 4}, {"RECORDS", plat::kRegBinary, 200},  {"COMLEVEL", plat::kRegDword, 4},
      {"REVERSE", plat::kRegDword, 4},       {"ENABLE10KEY", plat::kRegDword, 4}, {"ENABLEBGM", plat::kRegDword, 4},
      {"ENABLESOUND", plat::kRegDword, 4},   {"ENABLEMOUSE", plat::kRegDword, 4},
  };
  for (const Expect& e : values) {
    uint32_t type = 0;
    // A missing value also fails here, because Stored then returns no bytes and the size is 0.
    EXPECT_EQ(Stored(e.name, &type).size(), e.size) << e.name;
    EXPECT_EQ(type, e.type) << e.name;
  }
  uint32_t type = 0;
  // The default of -1 is stored as a full 32-bit number with all bits set.
  EXPECT_EQ(Stored("CLEARQUESTION", &type), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Exactly those eight, in that order.
  const std::string text = ReadText(StorePath());
  std::string order;
  // A newline followed by a quote marks the start of a value line, which skips the header and the
  // key line. The name begins two characters after the match and runs to the next quote, so its
  // length is that quote's position minus at minus 2.
  for (size_t at = text.find("\n\""); at != std::string::npos; at = text.find("\n\"", at + 1)) {
    order += text.substr(at + 2, text.find('"', at + 2) - at - 2) + " ";
  }
  EXPECT_EQ(order, "CLEARQUESTION RECORDS COMLEVEL REVERSE ENABLE10KEY ENABLEBGM ENABLESOUND ENABLEMOUSE ");
}

// One table takes 100 bytes: fifteen letter codes of 4 bytes, then five scores, then five cleared
// counts. A letter sits at table * 100 + row * 12 + letter * 4, so table 1, row 2, letter 1 is at
// 100 + 24 + 4 = 128. Scores begin 60 bytes into a table and cleared counts 80.
TEST_F(ShellSettings, RecordsImageHasItsByteOffsets) {
  auto ctx = NewContext();
  FillRecords(ctx->records);
  uint8_t image[kRecordsImageSize];
  RecordsEncode(ctx->records, image);
  // The number is rebuilt from single bytes, so the check holds whatever the machine's byte order.
  // The top byte is made unsigned before its shift so that it is not pushed into the sign bit of
  // an int.
  auto le = [&](int off) {
    return static_cast<int32_t>(image[off] | image[off + 1] << 8 | image[off + 2] << 16 |
                                static_cast<uint32_t>(image[off + 3]) << 24);
  };
  struct Field {
    int offset;
    int32_t value;
  };
  const Field fields[] = {
      {0, ctx->records[0].name[0][0]},   {4, ctx->records[0].name[0][1]},   {20, ctx->records[0].name[1][2]},
      {56, ctx->records[0].name[4][2]},  {60, ctx->records[0].score[0]},    {76, ctx->records[0].score[4]},
      {80, ctx->records[0].cleared[0]},  {96, ctx->records[0].cleared[4]},  {100, ctx->records[1].name[0][0]},
      {128, ctx->records[1].name[2][1]}, {168, ctx->records[1].score[2]},   {176, ctx->records[1].score[4]},
      {180, ctx->records[1].cleared[0]}, {196, ctx->records[1].cleared[4]},
  };
  for (const Field& f : fields) EXPECT_EQ(le(f.offset), f.value) << "offset " << f.offset;
  // The score at offset 60 is 0x01020304, so its lowest byte, 04, comes first and 01 comes last.
  EXPECT_EQ(image[60], 0x04);  // little-endian
  EXPECT_EQ(image[63], 0x01);

  // The default rows: table 0 row 0 scores 188382 at offset 60.
  auto d = NewContext();
  RecordsSetDefault(d.get());
  RecordsEncode(d->records, image);
  EXPECT_EQ(le(60), 188382);
  // Offset 180 is 100 for table 0, 60 for the letters of table 1 and 20 for its scores, which
  // makes it the first cleared count of table 1.
  EXPECT_EQ(le(180), 416);

  // A stored image comes back byte for byte through a load and a save.
  FillRecords(ctx->records);
  // The image last held the default rows, so the filled rows have to be encoded again before they
  // are stored.
  RecordsEncode(ctx->records, image);
  Store("RECORDS", plat::kRegBinary, std::vector<uint8_t>(image, image + kRecordsImageSize));
  auto loaded = NewContext();
  OptionsLoadRegistry(loaded.get());
  EXPECT_EQ(std::memcmp(loaded->records, ctx->records, sizeof ctx->records), 0);
  // The file is removed between load and save, so the bytes read back can come only from the save.
  std::filesystem::remove(StorePath());
  OptionsSaveRegistry(loaded.get());
  uint32_t type = 0;
  EXPECT_EQ(Stored("RECORDS", &type), std::vector<uint8_t>(image, image + kRecordsImageSize));
}

// Each value is loaded on its own. Removing one from a full file must change just the matching
// field, or both tables in the case of "RECORDS", and must not send the rest back to defaults.
TEST_F(ShellSettings, OneMissingValueTakesItsDefaultAndTheRestIsKept) {
  const char* names[] = {"CLEARQUESTION", "RECORDS",   "COMLEVEL",    "REVERSE",
                         "ENABLE10KEY",   "ENABLEBGM", "ENABLESOUND", "ENABLEMOUSE"};
  auto saved = NewContext();
  SetNonDefaults(&saved->options);
  FillRecords(saved->records);
  OptionsSaveRegistry(saved.get());
  const std::string full = ReadText(StorePath());
  auto defaults = NewContext();
  RecordsSetDefault(defaults.get());

  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Take the value's line(s) out of the file, as a hand edit would.
    std::string text = full;
    // The quote in front and the quote with equals sign behind make the match cover a whole name,
    // not a part of a longer one.
    size_t at = text.find(std::string("\"") + name + "\"=");
    ASSERT_NE(at, std::string::npos);
    size_t end = at;
    // A long value may go on over several lines, each but the last ending in a backslash. After
    // every step end lies just past a newline, so text[end - 2] is the last character of the line,
    // and the loop goes on while that is a backslash.
    do {
      end = text.find('\n', end) + 1;
    } while (text[end - 2] == '\\');
    text.erase(at, end - at);
    WriteStore(text);

    auto ctx = NewContext();
    OptionsLoadRegistry(ctx.get());
    // The expectation starts as a copy of what was saved, and only the field of the removed value
    // is put back to its default.
    OptionBlock want = saved->options;
    const std::string n = name;
    if (n == "CLEARQUESTION") want.best_puzzle = -1;
    if (n == "COMLEVEL") want.com_level = 1;
    if (n == "REVERSE") want.reverse = 0;
    if (n == "ENABLE10KEY") want.use_10key = 1;
    if (n == "ENABLEBGM") want.bgm_on = 1;
    if (n == "ENABLESOUND") want.sound_on = 1;
    if (n == "ENABLEMOUSE") want.mouse_control = 0;
    // Whole blocks can be compared because the fields that are not stored are zero in both
    // contexts.
    EXPECT_EQ(std::memcmp(&ctx->options, &want, sizeof want), 0);
    const RankingTable* records = n == "RECORDS" ? defaults->records : saved->records;
    EXPECT_EQ(std::memcmp(ctx->records, records, sizeof ctx->records), 0);
  }
}

// The load goes by the size of a value and not by its type. A value too large for its destination
// counts as a failed read and gives the default, while a shorter one is a good read that fills
// only the leading bytes.
TEST_F(ShellSettings, ValuesOfOtherSizesAndTypes) {
  struct Case {
    const char* what;
    const char* name;
    uint32_t type;
    std::vector<uint8_t> data;
    int32_t expect_com_level;
    int32_t expect_best_puzzle;
  };
  // The expected pair is 1 and -1 wherever a field keeps its default. The last row shows the
  // difference between no value and an empty one: zero bytes are read successfully and give 0, not
  // -1. One byte 0x30 gives 48.
  const Case cases[] = {
      {"a 5-byte number fails the read", "COMLEVEL", plat::kRegDword, {2, 0, 0, 0, 0}, 1, -1},
      {"4 binary bytes are the number", "COMLEVEL", plat::kRegBinary, {2, 0, 0, 0}, 2, -1},
      {"a string of 4 bytes too", "COMLEVEL", plat::kRegString, {3, 0, 0, 0}, 3, -1},
      {"2 bytes: the rest is zero", "CLEARQUESTION", plat::kRegDword, {0x05, 0x00}, 1, 5},
      {"1 byte: the rest is zero", "CLEARQUESTION", plat::kRegBinary, {0x30}, 1, 48},
      {"0 bytes: zero", "CLEARQUESTION", plat::kRegBinary, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    Store(c.name, c.type, c.data);
    auto ctx = NewContext();
    OptionsLoadRegistry(ctx.get());
    EXPECT_EQ(ctx->options.com_level, c.expect_com_level);
    EXPECT_EQ(ctx->options.best_puzzle, c.expect_best_puzzle);
  }

  // "RECORDS" larger than 200 bytes fails the read: both default tables.
  auto defaults = NewContext();
  RecordsSetDefault(defaults.get());
  auto held = NewContext();
  FillRecords(held->records);
  // One byte more than the image size, so that a value of 201 bytes can be taken from it. The
  // encoder fills only the first 200.
  uint8_t image[kRecordsImageSize + 1] = {};
  std::filesystem::remove_all(dir_);
  Store("RECORDS", plat::kRegBinary, std::vector<uint8_t>(image, image + 201));
  auto ctx = NewContext();
  // The tables hold other rows before the load, so the comparison passes only if the failed read
  // really puts the defaults in.
  std::memcpy(ctx->records, held->records, sizeof held->records);
  OptionsLoadRegistry(ctx.get());
  EXPECT_EQ(std::memcmp(ctx->records, defaults->records, sizeof ctx->records), 0);

  // A shorter one fills only its own bytes; the rest keeps what the tables held.
  RecordsEncode(defaults->records, image);
  std::filesystem::remove_all(dir_);
  // The first 100 bytes are exactly table 0, so the cut falls between the two tables and table 1
  // must keep its held rows.
  Store("RECORDS", plat::kRegBinary, std::vector<uint8_t>(image, image + 100));  // table 0 only
  ctx = NewContext();
  std::memcpy(ctx->records, held->records, sizeof held->records);
  OptionsLoadRegistry(ctx.get());
  EXPECT_EQ(std::memcmp(&ctx->records[0], &defaults->records[0], sizeof(RankingTable)), 0);
  EXPECT_EQ(std::memcmp(&ctx->records[1], &held->records[1], sizeof(RankingTable)), 0);
  // A 199-byte image: the last byte is the one the tables held.
  RecordsEncode(held->records, image);
  std::filesystem::remove_all(dir_);
  Store("RECORDS", plat::kRegBinary, std::vector<uint8_t>(image, image + 199));
  ctx = NewContext();
  // This field takes the last four bytes of the image, 196 to 199, and byte 199 is its top byte.
  // The stored count is 1004, or 0x3EC, so the load brings in EC 03 00 and leaves the 2A in place,
  // giving 0x2A0003EC.
  ctx->records[1].cleared[4] = 0x2A000000;
  OptionsLoadRegistry(ctx.get());
  EXPECT_EQ(ctx->records[1].cleared[4], 0x2A000000 | held->records[1].cleared[4]);
  EXPECT_EQ(ctx->records[1].score[4], held->records[1].score[4]);
}

// A number outside its range is replaced by the default and not moved to the nearest limit: a
// level of 4 becomes 1, not 3. The table tries values at the limits and just past them.
TEST_F(ShellSettings, ValuesOutOfRangeTakeTheirDefaults) {
  struct Case {
    const char* name;
    int32_t stored;
    // A pointer to member lets one loop check a different field for each row.
    int32_t OptionBlock::*field;
    int32_t expect;
  };
  // The accepted ranges are -1 to 49 for the puzzle, 0 to 3 for the level and the mouse setting,
  // and 0 to 1 for the switches. Values inside a range are chosen to differ from the default where
  // possible, so that keeping and replacing can be told apart.
  const Case cases[] = {
      {"CLEARQUESTION", -2, &OptionBlock::best_puzzle, -1},  // would divide by zero in the puzzle select
      {"CLEARQUESTION", 50, &OptionBlock::best_puzzle, -1},
      {"CLEARQUESTION", 1000, &OptionBlock::best_puzzle, -1},
      {"CLEARQUESTION", 49, &OptionBlock::best_puzzle, 49},
      {"CLEARQUESTION", -1, &OptionBlock::best_puzzle, -1},
      {"COMLEVEL", -1, &OptionBlock::com_level, 1},
      {"COMLEVEL", 4, &OptionBlock::com_level, 1},
      {"COMLEVEL", 0, &OptionBlock::com_level, 0},
      {"COMLEVEL", 3, &OptionBlock::com_level, 3},
      {"REVERSE", 2, &OptionBlock::reverse, 0},
      {"REVERSE", 1, &OptionBlock::reverse, 1},
      {"ENABLE10KEY", -1, &OptionBlock::use_10key, 1},
      {"ENABLE10KEY", 0, &OptionBlock::use_10key, 0},
      {"ENABLEMOUSE", 4, &OptionBlock::mouse_control, 0},
      {"ENABLEMOUSE", 3, &OptionBlock::mouse_control, 3},
      {"ENABLEBGM", 2, &OptionBlock::bgm_on, 1},
      {"ENABLEBGM", 0, &OptionBlock::bgm_on, 0},
      {"ENABLESOUND", INT32_MIN, &OptionBlock::sound_on, 1},
      {"ENABLESOUND", 0, &OptionBlock::sound_on, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    // Starting from an empty folder leaves the tested value as the only one in the store.
    std::filesystem::remove_all(dir_);
    StoreDword(c.name, c.stored);
    auto ctx = NewContext();
    OptionsLoadRegistry(ctx.get());
    EXPECT_EQ(ctx->options.*c.field, c.expect);
  }

  // Letter codes outside 0..26 become blank, negative numbers 0.
  auto ctx = NewContext();
  FillRecords(ctx->records);
  ctx->records[0].name[0][0] = 27;
  ctx->records[0].name[1][2] = -1;
  ctx->records[1].name[4][1] = INT32_MAX;
  // 26 is the highest valid code and must pass unchanged, unlike the 27 above.
  ctx->records[1].name[3][0] = 26;
  ctx->records[0].score[2] = -5;
  ctx->records[1].cleared[4] = INT32_MIN;
  // Scores have no upper limit in the load, so the largest number must come back as it is.
  ctx->records[1].score[0] = INT32_MAX;
  uint8_t image[kRecordsImageSize];
  RecordsEncode(ctx->records, image);
  std::filesystem::remove_all(dir_);
  Store("RECORDS", plat::kRegBinary, std::vector<uint8_t>(image, image + kRecordsImageSize));
  auto loaded = NewContext();
  OptionsLoadRegistry(loaded.get());
  EXPECT_EQ(loaded->records[0].name[0][0], 26);
  EXPECT_EQ(loaded->records[0].name[1][2], 26);
  EXPECT_EQ(loaded->records[1].name[4][1], 26);
  EXPECT_EQ(loaded->records[1].name[3][0], 26);
  // The neighbour of a replaced letter stays, so the repair works on single letters and not on
  // whole names or rows.
  EXPECT_EQ(loaded->records[0].name[0][1], ctx->records[0].name[0][1]);
  EXPECT_EQ(loaded->records[0].score[2], 0);
  EXPECT_EQ(loaded->records[1].cleared[4], 0);
  EXPECT_EQ(loaded->records[1].score[0], INT32_MAX);
}

// One bad line makes the whole file unreadable, so the options and the records all fall back to
// defaults. The next save sets the damaged file aside and writes a fresh store, which must then
// load normally.
TEST_F(ShellSettings, DamagedFileGivesTheDefaultsAndTheSaveMendsIt) {
  WriteStore("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\DWERN\\ZAVO95]\n\"COMLEVEL\"=dword:zz\n");
  auto ctx = NewContext();
  testing::internal::CaptureStderr();
  OptionsLoadRegistry(ctx.get());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("damaged"), std::string::npos);
  EXPECT_EQ(ctx->options.com_level, 1);
  EXPECT_EQ(ctx->records[0].score[0], 188382);

  // The level is moved off its default of 1, so the second load can show that it read the new
  // file.
  ctx->options.com_level = 2;
  testing::internal::CaptureStderr();
  // The output is captured and dropped here; only the files left behind are checked.
  OptionsSaveRegistry(ctx.get());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::exists(StorePath() + ".damaged"));
  auto again = NewContext();
  OptionsLoadRegistry(again.get());
  EXPECT_EQ(again->options.com_level, 2);
  EXPECT_EQ(std::memcmp(again->records, ctx->records, sizeof ctx->records), 0);
}

}  // namespace

namespace {

// Reads a string into a fixed buffer of 21 bytes, then deletes a key together with everything
// beneath it while a neighbouring key under SOFTWARE stays.
TEST_F(ConfigDirTest, UnusedStringReadAndPublisherKeyDelete) {
  ASSERT_TRUE(plat::RegistryCreateKey(kSettingsKeyPath, kSettingsKeyClass));
  ASSERT_TRUE(plat::RegistryCreateKey("SOFTWARE\\DWERN\\OTHER", nullptr));
  ASSERT_TRUE(plat::RegistryCreateKey("SOFTWARE\\KEEP", nullptr));
  const char name[] = "PLAYER";
  ASSERT_TRUE(plat::RegistrySetValue(kSettingsKeyPath, "NAME", plat::kRegString, name, sizeof name));
  char out[21];
  // The buffer is filled with letters first, so the string comparison holds only if the read also
  // delivers the closing zero.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(RegistryReadString("NAME", out), 1);
  EXPECT_STREQ(out, "PLAYER");
  // 22 bytes do not fit the 21-byte destination: the read fails and leaves it alone.
  const char longer[22] = "ABCDEFGHIJKLMNOPQRSTU";
  ASSERT_TRUE(plat::RegistrySetValue(kSettingsKeyPath, "LONG", plat::kRegString, longer, sizeof longer));
  EXPECT_EQ(RegistryReadString("LONG", out), 0);
  EXPECT_STREQ(out, "PLAYER");
  EXPECT_EQ(RegistryReadString("MISSING", out), 0);

  // Success is 0 here, whereas RegistryReadString answers 1 for success.
  EXPECT_EQ(RegistryDeletePublisherKey(), 0);
  EXPECT_FALSE(plat::RegistryKeyExists(kSettingsKeyPath));
  EXPECT_FALSE(plat::RegistryKeyExists("SOFTWARE\\DWERN\\OTHER"));
  EXPECT_FALSE(plat::RegistryKeyExists("SOFTWARE\\DWERN"));
  // The delete stops at its own branch of the tree: a key beside it under the same parent is kept.
  EXPECT_TRUE(plat::RegistryKeyExists("SOFTWARE\\KEEP"));
}

}  // namespace
