// The generated songs: their files read independently (header, tracks closed by end-of-track,
// a program on every channel before its first note, drums on channel 10, tempos, lengths,
// loop points, the final chord of the songs that end), then played through the music
// library: its reader takes every song without a message and loops without a gap, and
// through the player and the mixer a looping song runs across its loop point while a song
// that ends posts its end message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/headless.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "sound_manager.h"
#include "zavomidi.h"

namespace {

struct SongSpec {
  const char* stem;
  bool loops;
  bool drums;
  double min_seconds, max_seconds;
};

// Every song the game opens; looping songs last 45 to 120 s a pass.
const SongSpec kSongs[] = {
    {"gg_zavo", true, true, 45, 120},   {"cooking", true, true, 45, 120}, {"final", true, true, 45, 120},
    {"theme", true, true, 45, 120},     {"sticker", true, true, 45, 120}, {"morning", true, true, 45, 120},
    {"memories", true, true, 45, 120},  {"felka", true, true, 45, 120},   {"brave", true, true, 45, 120},
    {"varsk", true, true, 45, 120},     {"sorrow", true, true, 45, 120},  {"victory", false, true, 12, 40},
    {"ondo", true, true, 45, 120},      {"sunset", true, true, 45, 120},  {"toy", true, true, 45, 120},
    {"dwern", true, true, 45, 120},     {"warning", true, true, 45, 120}, {"stage_c", false, true, 2, 8},
    {"baroque", false, false, 30, 120},
};

void PrintTo(const SongSpec& s, std::ostream* os) { *os << s.stem; }

std::string SongPath(const char* stem) { return std::string(ZAVO_GEN_DIR) + "/songs/" + stem + ".mid"; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- an independent reading of the file (file_bytes.h, not the music library's reader) ----

using Event = filebytes::SmfEvent;
using Track = filebytes::SmfTrack;
using filebytes::Smf;

bool IsChannel(const Event& e) { return e.status < 0xF0; }
bool IsNoteOn(const Event& e) { return (e.status & 0xF0) == 0x90 && e.d2 > 0; }
bool IsNoteOff(const Event& e) { return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.d2 == 0); }

// Seconds at a tick, through the song's tempo changes (all on the first track here).
struct TempoMap {
  std::vector<std::pair<uint32_t, uint32_t>> changes;  // tick, microseconds a quarter note
  uint16_t division = 480;
  double Seconds(uint32_t tick) const {
    double s = 0;
    uint32_t at = 0, tempo = 500000;
    for (const auto& [t, v] : changes) {
      if (t >= tick) break;
      s += static_cast<double>(t - at) * tempo / 1e6 / division;
      at = t;
      tempo = v;
    }
    return s + static_cast<double>(tick - at) * tempo / 1e6 / division;
  }
};

struct Facts {
  Smf smf;
  TempoMap tempo;
  uint32_t first_note = UINT32_MAX, last_channel = 0, last_end = 0, first_end = UINT32_MAX;
  size_t stream_events = 0;  // channel and tempo events: what the library sends in a pass
};

Facts Read(const SongSpec& spec) {
  Facts f;
  const std::string why = filebytes::ReadSmf(ReadBytes(SongPath(spec.stem)), &f.smf);
  EXPECT_EQ(why, "") << spec.stem;
  f.tempo.division = f.smf.division;
  for (const Track& t : f.smf.tracks) {
    for (const Event& e : t.events) {
      if (e.status == 0xFF && e.meta == 0x51 && e.data.size() == 3) {
        f.tempo.changes.push_back({e.tick, static_cast<uint32_t>(e.data[0] << 16 | e.data[1] << 8 | e.data[2])});
        ++f.stream_events;
      }
      if (IsChannel(e)) {
        f.last_channel = std::max(f.last_channel, e.tick);
        ++f.stream_events;
      }
      if (IsNoteOn(e)) f.first_note = std::min(f.first_note, e.tick);
    }
    const uint32_t end = t.events.empty() ? 0 : t.events.back().tick;
    f.last_end = std::max(f.last_end, end);
    f.first_end = std::min(f.first_end, end);
  }
  std::sort(f.tempo.changes.begin(), f.tempo.changes.end());
  return f;
}

class SongFile : public ::testing::TestWithParam<SongSpec> {};

TEST_P(SongFile, IsAWellFormedGeneralMidiSong) {
  const SongSpec& spec = GetParam();
  const Facts f = Read(spec);
  ASSERT_FALSE(f.smf.tracks.empty());
  EXPECT_EQ(f.smf.format, 1);
  EXPECT_GT(f.smf.division, 0);
  EXPECT_LT(f.smf.division, 0x8000) << "ticks a quarter note, not SMPTE";

  // Tempos the scenes can carry, the first one at the start.
  ASSERT_FALSE(f.tempo.changes.empty());
  EXPECT_EQ(f.tempo.changes.front().first, 0u);
  for (const auto& [tick, us] : f.tempo.changes) {
    EXPECT_GE(60e6 / us, 80.0) << "tick " << tick;
    EXPECT_LE(60e6 / us, 170.0) << "tick " << tick;
  }

  // Every channel that plays has its program set at the start, before its first note; no
  // note is left hanging (it would sound on across the loop point).
  std::map<int, uint32_t> program_at, first_note_at;
  std::set<int> drum_keys;
  for (size_t ti = 0; ti < f.smf.tracks.size(); ++ti) {
    std::map<std::pair<int, int>, int> open;
    for (const Event& e : f.smf.tracks[ti].events) {
      if (!IsChannel(e)) continue;
      const int ch = e.status & 0x0F;
      if ((e.status & 0xF0) == 0xC0 && !program_at.count(ch)) program_at[ch] = e.tick;
      if (IsNoteOn(e)) {
        if (!first_note_at.count(ch)) first_note_at[ch] = e.tick;
        ++open[{ch, e.d1}];
        if (ch == 9) drum_keys.insert(e.d1);
      }
      if (IsNoteOff(e)) --open[{ch, e.d1}];
    }
    for (const auto& [key, n] : open) {
      EXPECT_EQ(n, 0) << "track " << ti << " channel " << key.first + 1 << " key " << key.second;
    }
  }
  EXPECT_GE(first_note_at.size(), 3u) << "melody, harmony and bass at least";
  for (const auto& [ch, tick] : first_note_at) {
    ASSERT_TRUE(program_at.count(ch)) << "channel " << ch + 1 << " plays without a program";
    EXPECT_LE(program_at[ch], tick) << "channel " << ch + 1;
    EXPECT_LE(program_at[ch], f.smf.division) << "channel " << ch + 1 << ": the program is set at the start";
  }
  EXPECT_EQ(first_note_at.count(9) == 1, spec.drums) << "drums on channel 10";
  for (int key : drum_keys) {
    EXPECT_GE(key, 35);
    EXPECT_LE(key, 81) << "a General MIDI percussion key";
  }

  const double seconds = f.tempo.Seconds(f.last_channel);
  EXPECT_GE(seconds, spec.min_seconds);
  EXPECT_LE(seconds, spec.max_seconds);
  // The tracks end together, and the last event sent lies on the last bar line: the library
  // restarts a loop right after the last event it sent, so time after it would be lost.
  EXPECT_LE(f.last_end - f.first_end, f.smf.division);
  EXPECT_LE(f.last_end - f.last_channel, f.smf.division);
  EXPECT_LE(f.first_note, f.smf.division) << "the music starts at once";
}

INSTANTIATE_TEST_SUITE_P(Songs, SongFile, ::testing::ValuesIn(kSongs),
                         [](const ::testing::TestParamInfo<SongSpec>& i) { return std::string(i.param.stem); });

std::vector<SongSpec> SongsThatEnd() {
  std::vector<SongSpec> v;
  for (const SongSpec& s : kSongs) {
    if (!s.loops) v.push_back(s);
  }
  return v;
}

class SongEnding : public ::testing::TestWithParam<SongSpec> {};

TEST_P(SongEnding, ClosesOnAHeldChord) {
  const SongSpec& spec = GetParam();
  const Facts f = Read(spec);
  // Notes (not drums) still sounding at the end that began at least a beat before it.
  struct Note {
    uint32_t on, off;
    int key;
  };
  std::vector<Note> notes;
  for (const Track& t : f.smf.tracks) {
    std::map<std::pair<int, int>, uint32_t> on;
    for (const Event& e : t.events) {
      const int ch = e.status & 0x0F;
      if (!IsChannel(e) || ch == 9) continue;
      if (IsNoteOn(e)) on[{ch, e.d1}] = e.tick;
      if (IsNoteOff(e) && on.count({ch, e.d1})) notes.push_back({on[{ch, e.d1}], e.tick, e.d1});
    }
  }
  std::set<int> classes;
  for (const Note& n : notes) {
    if (n.off + 4 >= f.last_channel && n.on + f.smf.division <= f.last_channel) classes.insert(n.key % 12);
  }
  EXPECT_GE(classes.size(), 3u) << "a full chord rings at the end";
}

INSTANTIATE_TEST_SUITE_P(Songs, SongEnding, ::testing::ValuesIn(SongsThatEnd()),
                         [](const ::testing::TestParamInfo<SongSpec>& i) { return std::string(i.param.stem); });

// ---- through the music library's reader ---------------------------------------------------

struct Sent {
  uint32_t delta, word;
};

// Fills stream buffers as the player does and collects what they carry.
std::vector<Sent> Stream(SoundManager* m, size_t limit, std::vector<int32_t>* results) {
  std::vector<Sent> all;
  StreamBuffer& b = m->stream_buffers[0];
  if (!b.block) b.block.reset(new uint8_t[kStreamBufferBytes]());
  for (bool first = true; all.size() < limit; first = false) {
    b.capacity = kStreamBufferBytes;
    b.first_tick = 0;
    b.over_limit = 0;
    const int32_t r = AppFillStreamBuffer(m, first, &b);
    results->push_back(r);
    if (r != CONVERT_OK) break;
    for (uint32_t at = 0; at < b.bytes_used; at += 12) {
      Sent s{};
      std::memcpy(&s.delta, b.block.get() + at, 4);
      std::memcpy(&s.word, b.block.get() + at + 8, 4);
      all.push_back(s);
    }
  }
  return all;
}

class SongReader : public ::testing::TestWithParam<SongSpec> {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless)); }
};

TEST_P(SongReader, OpensWithoutAMessageAndPlaysThroughOrLoopsWithoutAGap) {
  const SongSpec& spec = GetParam();
  const Facts f = Read(spec);
  SoundManager m;
  m.files = DefaultMidiFileSystem();
  m.loop = spec.loops ? 1 : 0;
  const std::string path = SongPath(spec.stem);
  ASSERT_EQ(AppOpenMidiFile(&m, path.c_str()), 0);
  EXPECT_TRUE(m.pending_boxes.empty());

  std::vector<int32_t> results;
  const size_t limit = spec.loops ? f.stream_events + 200 : SIZE_MAX;
  const std::vector<Sent> sent = Stream(&m, limit, &results);
  AppCloseMidiFile(&m);
  EXPECT_TRUE(m.pending_boxes.empty()) << m.pending_boxes.front();
  for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i], CONVERT_OK) << "buffer " << i;
  EXPECT_EQ(results.back(), spec.loops ? CONVERT_OK : CONVERT_DONE);

  // A pass carries every channel and tempo event of the file, at the file's own ticks.
  ASSERT_GE(sent.size(), f.stream_events);
  uint64_t ticks = 0;
  std::set<int> programmed;
  for (size_t i = 0; i < f.stream_events; ++i) {
    ticks += sent[i].delta;
    const uint32_t w = sent[i].word & ~plat::kMidiEventCallback;
    if ((w >> 24) != 0) continue;  // tempo
    const int status = w & 0xF0, ch = w & 0x0F;
    if (status == 0xC0) programmed.insert(ch);
    if (status == 0x90 && ((w >> 16) & 0x7F) > 0) {
      ASSERT_TRUE(programmed.count(ch)) << "a note on channel " << ch + 1 << " before its program";
    }
  }
  EXPECT_EQ(ticks, f.last_channel);
  if (spec.loops) {
    // Round the loop: the first event of the next pass follows the last one of this pass
    // within a beat.
    EXPECT_LE(sent[f.stream_events].delta, f.smf.division);
  } else {
    EXPECT_EQ(sent.size(), f.stream_events);
  }
}

INSTANTIATE_TEST_SUITE_P(Songs, SongReader, ::testing::ValuesIn(kSongs),
                         [](const ::testing::TestParamInfo<SongSpec>& i) { return std::string(i.param.stem); });

// ---- through the player and the mixer -----------------------------------------------------

std::vector<uintptr_t> gNotices;
void* gPlayer = nullptr;

intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    gNotices.push_back(wParam);
    AppKTSDMusicStop(gPlayer, static_cast<int32_t>(wParam));  // as the game's window does
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

class SongPlayer : public ::testing::TestWithParam<SongSpec> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
    plat::SoundShutdown();
    plat::SetSoundFontPath("");  // the synthesiser stays silent; the events are what counts
    ::testing::internal::CaptureStderr();
    plat::RegisterWindowClass("song player test", Proc, 1);
    window_ = plat::CreateAppWindow("song player test", "songs", 640, 480);
    ASSERT_NE(window_, 0u);
    gNotices.clear();
    gPlayer = AppKTSDInitSoundManager(window_);
    ASSERT_NE(gPlayer, nullptr);
    plat::headless::TakeMidiEvents();
  }
  void TearDown() override {
    AppKTSDMusicStop(gPlayer, 1);
    AppKTSDTermSoundManager(gPlayer);
    gPlayer = nullptr;
    plat::DestroyAppWindow(window_);
    plat::headless::Reset();
    plat::SoundShutdown();
    ::testing::internal::GetCapturedStderr();
  }
  void Pump() {
    plat::Message msg;
    while (plat::PeekAppMessage(&msg, true)) plat::DispatchAppMessage(msg);
  }
  plat::WindowHandle window_ = 0;
};

TEST_P(SongPlayer, LoopsAcrossItsLoopPointOrEndsWithItsMessage) {
  const SongSpec& spec = GetParam();
  const Facts f = Read(spec);
  const double length = f.tempo.Seconds(f.last_channel);
  ASSERT_EQ(AppKTSDMusicSelect(gPlayer, SongPath(spec.stem).c_str(), spec.loops ? 1 : 0), 1);
  ASSERT_EQ(AppKTSDMusicPlay(gPlayer), 1);
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());

  const uint64_t start = plat::headless::AudioFramesRendered();
  double ended_at = -1;
  std::vector<plat::headless::MidiRecord> events;
  const double until = length + (spec.loops ? 4.0 : 3.0);
  while (static_cast<double>(plat::headless::AudioFramesRendered() - start) / plat::kMixerRate < until) {
    plat::headless::RenderAudio(plat::kMixerRate / 10, nullptr);
    plat::headless::WaitMidiNotices();
    Pump();
    for (const auto& e : plat::headless::TakeMidiEvents()) events.push_back(e);
    if (ended_at < 0 && !gNotices.empty()) {
      ended_at = static_cast<double>(plat::headless::AudioFramesRendered() - start) / plat::kMixerRate;
    }
  }
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());

  if (!spec.loops) {
    EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0})) << "one end message";
    EXPECT_GT(ended_at, length - 0.5);
    EXPECT_LT(ended_at, length + 1.5);
    return;
  }
  EXPECT_TRUE(gNotices.empty()) << "a looping song never ends";
  // Around the loop point the notes go on with no gap longer than a beat.
  const double beat = f.tempo.changes.back().second / 1e6;
  std::vector<double> onsets;
  for (const auto& e : events) {
    const uint32_t m = e.message;
    if ((m & 0xFF000000u) == 0 && (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) > 0) {
      onsets.push_back(static_cast<double>(e.frame - start) / plat::kMixerRate);
    }
  }
  double widest = 0, last = -1;
  size_t around = 0;
  for (double t : onsets) {
    if (t < length - 3 || t > length + 3) continue;
    if (last >= 0) widest = std::max(widest, t - last);
    last = t;
    ++around;
  }
  EXPECT_GT(around, 8u) << "notes on both sides of the loop point";
  EXPECT_LE(widest, beat + 0.01);
  EXPECT_GT(onsets.back(), length + 3) << "still playing after the loop point";
}

INSTANTIATE_TEST_SUITE_P(Songs, SongPlayer, ::testing::ValuesIn(kSongs),
                         [](const ::testing::TestParamInfo<SongSpec>& i) { return std::string(i.param.stem); });

}  // namespace
