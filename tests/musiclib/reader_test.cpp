// The MIDI file reader and the buffer filling: songs from independent writers against their
// independent reading, buffer boundaries, end and loop, and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "smf.h"
#include "sound_manager.h"

namespace {

// One written event as Fill decodes it. Records in the buffer are 12 bytes long; the delay stands
// at byte 0 and the event word at byte 8, and the four bytes between are not compared.
struct Out {
  uint32_t delta;
  uint32_t word;
};

class Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    m_.files = &fs_;
    m_.loop = 0;
  }
  void TearDown() override {
    // Also runs after tests that have closed the file themselves or whose open failed, so closing
    // twice has to be harmless. The count after it catches a handle that was left open.
    AppCloseMidiFile(&m_);
    EXPECT_EQ(fs_.opened, 0);
  }
  // The same name serves for each song, so a new call replaces the bytes stored before. Set any
  // faults before calling this, because opening already reads and seeks.
  int32_t Open(const std::vector<uint8_t>& bytes) {
    fs_.files["song.mid"] = bytes;
    std::strcpy(m_.file_name, "song.mid");
    return AppOpenMidiFile(&m_, "song.mid");
  }
  int32_t Fill(bool first, std::vector<Out>* out) {
    StreamBuffer& b = m_.stream_buffers[0];
    if (!b.block) b.block.reset(new uint8_t[kStreamBufferBytes]());
    // The block is kept between calls, but these fields start afresh for each fill. bytes_used is
    // not reset here: the decoding below relies on AppFillStreamBuffer to set it.
    b.base_offset = 0;
    b.capacity = kStreamBufferBytes;
    b.first_tick = 0;
    b.over_limit = 0;
    const int32_t r = AppFillStreamBuffer(&m_, first, &b);
    // Records are decoded whatever the result was, so a failing or finished fill that left old
    // records counted would show up as extra events. Pass null when only the result matters.
    if (out != nullptr) {
      out->clear();
      for (uint32_t at = 0; at < b.bytes_used; at += 12) {
        uint32_t d = 0, w = 0;
        std::memcpy(&d, b.block.get() + at, 4);
        std::memcpy(&w, b.block.get() + at + 8, 4);
        out->push_back({d, w});
      }
    }
    return r;
  }
  // Every event of a one-shot song with its absolute tick; the last result in *end.
  std::vector<std::pair<uint32_t, uint32_t>> All(int32_t* end = nullptr, int* buffers = nullptr) {
    std::vector<std::pair<uint32_t, uint32_t>> all;
    // Carried across buffers, because the delay of a buffer's first event counts from the last
    // event of the buffer before.
    uint32_t tick = 0;
    int32_t r = CONVERT_OK;
    int n = 0;
    // Only the first fill passes true. The cap stops a reader that never reports an end from
    // hanging the test; *end is then still CONVERT_OK, which the callers that check it do not
    // accept.
    for (bool first = true; n < 100000; first = false, ++n) {
      std::vector<Out> out;
      r = Fill(first, &out);
      // Leaves before the events are added, so those of the last, unsuccessful fill are dropped
      // and n counts only the fills that returned CONVERT_OK.
      if (r != CONVERT_OK) break;
      for (const Out& o : out) {
        tick += o.delta;
        all.push_back({tick, o.word});
      }
    }
    if (end != nullptr) *end = r;
    if (buffers != nullptr) *buffers = n;
    return all;
  }
  SoundManager m_;
  smf::MemoryFiles fs_;
};

std::string Describe(uint32_t word) {
  char text[32];
  // The mask leaves out the top two bits of the word, so the notice flag does not disturb the
  // type. Type 1 is a tempo: 0x0107A120 gives "tempo 500000". Otherwise the status is the lowest
  // byte: 0x00643C90 gives "90 3c 64".
  if ((word >> 24 & 0x3F) == 1) {
    std::snprintf(text, sizeof text, "tempo %u", word & 0xFFFFFF);
  } else {
    std::snprintf(text, sizeof text, "%02x %02x %02x", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
  }
  return text;
}

class Golden : public Reader, public ::testing::WithParamInterface<const char*> {};

TEST_P(Golden, EveryEventAtTheTickAnIndependentReaderGives) {
  const std::string name = GetParam();
  ASSERT_EQ(Open(smf::ReadFixture(name + ".mid")), 0);
  int32_t end = 0;
  int buffers = 0;
  const auto all = All(&end, &buffers);
  EXPECT_EQ(end, CONVERT_DONE);
  std::ifstream f(std::string(ZAVO_TEST_FIXTURES) + "/musiclib/" + name + ".events.txt");
  std::vector<std::string> expect;
  for (std::string line; std::getline(f, line);) {
    // What remains is one event a line, as tick, space and the text Describe gives, such as "0
    // tempo 500000". Lines starting with # are remarks.
    if (!line.empty() && line[0] != '#') expect.push_back(line);
  }
  ASSERT_EQ(all.size(), expect.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const uint32_t word = all[i].second;
    // The notice flag is taken off first, since the expected texts do not hold it; it is checked
    // on its own below.
    ASSERT_EQ(std::to_string(all[i].first) + " " + Describe(word & ~plat::kMidiEventCallback), expect[i])
        << "event " << i;
    // Controller 7 on any channel. The type has to be tested as well, since a tempo whose low
    // bytes happen to be 07 B0 would otherwise pass for a volume change.
    const bool volume = (word & 0xF0) == 0xB0 && ((word >> 8) & 0x7F) == 7 && (word >> 24 & 0x3F) == 0;
    EXPECT_EQ((word & plat::kMidiEventCallback) != 0, volume) << "only volume changes ask for a notice: " << i;
  }
  // Makes sure the song really crossed buffer boundaries; one that fitted in a single buffer would
  // prove little.
  EXPECT_GT(buffers, 2);
}

INSTANTIATE_TEST_SUITE_P(Songs, Golden, ::testing::Values("tempo", "long", "mixed"));

// The value is division * 60000 / tempo, rounded down: 480 * 60000 / 500000 is 57.6 and gives 57.
// The last case has the largest division with the smallest tempo, and its 1966020000 still fits in
// 32 bits.
TEST_F(Reader, TicksPerBufferAreSixtyMillisecondsAtTheTempo) {
  struct Case {
    uint16_t division;
    uint32_t tempo, ticks;
  };
  // clang-format off
  const Case cases[] = {{480, 500000, 57}, {96, 600000, 9}, {480, 250000, 115}, {1, 60000, 1}, {0x7FFF, 1, 1966020000}};
  // clang-format on
  for (const Case& c : cases) {
    smf::Track t;
    t.Tempo(0, c.tempo).On(10, 60).End();
    ASSERT_EQ(Open(smf::File(0, c.division, {t})), 0);
    // The song has to be played through, because the value follows from the tempo event in the
    // track and not from the header.
    All();
    EXPECT_EQ(m_.ticks_per_buffer, c.ticks) << c.division << " " << c.tempo;
  }
}

TEST_F(Reader, ABufferEndsOneEventAfterItsSpan) {
  smf::Track t;
  t.Tempo(0, 500000);
  for (int i = 0; i < 40; ++i) t.Ev(i == 0 ? 0 : 10, {0x90, static_cast<uint8_t>(40 + i), 90});
  t.End();
  ASSERT_EQ(Open(smf::File(0, 480, {t})), 0);
  std::vector<Out> out;
  ASSERT_EQ(Fill(true, &out), CONVERT_OK);
  // 57 ticks a buffer: 60 is the first event past the span, 70 the one more.
  ASSERT_EQ(out.size(), 9u);  // the tempo and the notes at 0 to 70
  EXPECT_EQ(out[0].word, 0x01000000u | 500000u);
  ASSERT_EQ(Fill(false, &out), CONVERT_OK);
  // The span runs on from 70, the last event written: 70 + 57 is 127, so 130 is the first event
  // past it and 140 the one more.
  ASSERT_EQ(out.size(), 7u);  // 80 to 140
  EXPECT_EQ(out[0].delta, 10u);
  EXPECT_EQ(out[0].word & 0xFF00u, static_cast<uint32_t>(40 + 8) << 8);
}

// All the notes stand at tick 0, so it is room and not time that ends the first buffer: 85 records
// of 12 bytes make 1020 bytes. The other 15 notes and the note-off make the 16 of the second.
TEST_F(Reader, ADenseBufferHoldsEightyFiveEvents) {
  smf::Track t;
  for (int i = 0; i < 100; ++i) t.Ev(0, {0x90, static_cast<uint8_t>(i), 90});
  t.Ev(5, {0x80, 1, 0}).End();
  ASSERT_EQ(Open(smf::File(0, 480, {t})), 0);
  std::vector<Out> out;
  ASSERT_EQ(Fill(true, &out), CONVERT_OK);
  ASSERT_EQ(out.size(), 85u);
  EXPECT_EQ(m_.stream_buffers[0].bytes_used, 1020u);
  ASSERT_EQ(Fill(false, &out), CONVERT_OK);
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(out[0].word, 0x005A5590u) << "the 86th event starts the next buffer";
  EXPECT_EQ(out[0].delta, 0u);
  EXPECT_EQ(out[15].delta, 5u);
}

// The 86th event has already been met when the first buffer turns out to be full. Its delay of 7
// must be neither lost nor counted twice when the next buffer takes it.
TEST_F(Reader, AnEventRefusedForRoomKeepsItsDelay) {
  smf::Track t;
  for (int i = 0; i < 85; ++i) t.Ev(0, {0x90, static_cast<uint8_t>(i), 90});
  t.Ev(7, {0x80, 1, 0}).End();
  ASSERT_EQ(Open(smf::File(0, 480, {t})), 0);
  std::vector<Out> out;
  ASSERT_EQ(Fill(true, &out), CONVERT_OK);
  ASSERT_EQ(out.size(), 85u);
  ASSERT_EQ(Fill(false, &out), CONVERT_OK);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].delta, 7u);
}

// The marker and the system-exclusive event at 960 are not written, but the time up to them still
// counts. If their delay went with them, the note-off would come at 960 instead of 1920.
TEST_F(Reader, DroppedEventsDoNotShortenTheTimeAfterThem) {
  // A marker on another track half-way through a held note.
  smf::Track a, b;
  a.On(0, 60).Off(1920, 60).End();
  b.Ev(960, {0xFF, 0x06, 0x01, 'x'}).Ev(0, {0xF0, 0x02, 0x7E, 0xF7}).End();
  ASSERT_EQ(Open(smf::File(1, 480, {a, b})), 0);
  const auto all = All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].first, 1920u);
}

TEST_F(Reader, RunningStatusAndTwoByteMessages) {
  // Running status also after a meta and a system-exclusive event.
  smf::Track t;
  t.Ev(0, {0xC3, 5})
      .Ev(1, {6})
      .Ev(0, {0xFF, 0x01, 0x00})
      .Ev(1, {7})
      .Ev(1, {0xB3, 7, 100})
      .Ev(1, {10, 20})
      .Ev(0, {0xF0, 0x01, 0xF7})
      .Ev(1, {7, 50})
      .Ev(1, {0xD3, 9})
      .Ev(1, {11})
      .End();
  ASSERT_EQ(Open(smf::File(0, 96, {t})), 0);
  const auto all = All();
  // The text and system-exclusive events write nothing, so ten events leave eight words. {10, 20}
  // after status B3 becomes 0x00140AB3, and {7, 50} becomes 0x403207B3, with the 0x40 asking for a
  // notice as it is a volume change. Messages with one data byte keep 0 in the third byte.
  const std::vector<uint32_t> words = {0x000005C3, 0x000006C3, 0x000007C3, 0x406407B3,
                                       0x00140AB3, 0x403207B3, 0x000009D3, 0x00000BD3};
  ASSERT_EQ(all.size(), words.size());
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(all[i].second, words[i]) << i;
}

// At tick 10 the first track gives both of its notes before the second gives any, and the third,
// though it played first at tick 5, comes last again. Notes on one tick therefore never alternate
// between tracks.
TEST_F(Reader, EqualTicksGoInTrackOrder) {
  smf::Track a, b, c;
  a.On(10, 1).On(0, 2).End();
  b.On(10, 3).On(0, 4).End();
  c.On(5, 5).On(5, 6).End();
  ASSERT_EQ(Open(smf::File(1, 96, {a, b, c})), 0);
  const auto all = All();
  std::vector<int> notes;
  for (const auto& e : all) notes.push_back(static_cast<int>((e.second >> 8) & 0x7F));
  EXPECT_EQ(notes, (std::vector<int>{5, 1, 2, 3, 4, 6}));
}

TEST_F(Reader, EndAndLoop) {
  smf::Track t;
  t.On(30, 60).Off(30, 60).End(440);  // the rest before the end of the track is not played
  ASSERT_EQ(Open(smf::File(0, 480, {t})), 0);
  std::vector<Out> out;
  ASSERT_EQ(Fill(true, &out), CONVERT_OK);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Fill(false, &out), CONVERT_DONE);
  EXPECT_EQ(Fill(false, &out), CONVERT_DONE);
  // Looping is switched on only after the end was reported, and the next fill must start the song
  // over without being told it is the first. Each pass ends its buffer, so each fill holds exactly
  // the two events.
  m_.loop = 1;
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(Fill(false, &out), CONVERT_OK) << pass;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].delta, 30u) << "after the loop the first event comes with its own tick";
    EXPECT_EQ(out[1].delta, 30u);
  }
}

// One track holds only its end and the other has no bytes at all. Starting over would never yield
// an event, so the reader has to give up with CONVERT_DONE although loop is set.
TEST_F(Reader, ALoopWithNothingToPlayEnds) {
  smf::Track a, b;
  a.End();
  ASSERT_EQ(Open(smf::File(1, 480, {a, b})), 0);
  m_.loop = 1;
  std::vector<Out> out;
  ASSERT_EQ(Fill(true, &out), CONVERT_OK);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(Fill(false, &out), CONVERT_DONE);
}

// A row of the table of broken files. When open is 1 the test goes on to the next row after its
// own checks, so fills and words stay empty there.
struct Damaged {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t open;                 // 0 opened, 1 not
  std::vector<int32_t> fills;   // results of the fills that follow
  std::vector<uint32_t> words;  // every event written, in order
};

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A format 1 header whose body really has the stated length, unlike the tracks below that misstate
// theirs. Length 5 loses the low byte of the division; length 9 adds three filler bytes that the
// reader must skip to find the track.
std::vector<uint8_t> Header(uint16_t tracks, uint16_t division = 96, uint32_t length = 6) {
  std::vector<uint8_t> body = {0,
                               1,
                               static_cast<uint8_t>(tracks >> 8),
                               static_cast<uint8_t>(tracks),
                               static_cast<uint8_t>(division >> 8),
                               static_cast<uint8_t>(division)};
  body.resize(std::max<size_t>(length, 6), 0xEE);
  if (length < 6) body.resize(length);
  return smf::Chunk("MThd", body, length);
}

// A length other than -1 is only written into the chunk header and the body stays as it is, so the
// two can disagree.
std::vector<uint8_t> Trk(std::vector<uint8_t> body, int64_t length = -1) { return smf::Chunk("MTrk", body, length); }

// One note-on at tick 0 and the end of the track. Read correctly it gives the single word 0x643C90
// that many rows expect.
const std::vector<uint8_t> kNote = {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00};

std::vector<Damaged> DamagedFiles() {
  // FF FF FF 7F is the largest length four bytes can hold, 268435455, with two bytes behind it.
  // The meta length below comes to 33554431 with one byte behind it. Adding such a length to a
  // position must not carry the reader out of its data.
  std::vector<uint8_t> hugeSysex = {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02};
  std::vector<uint8_t> hugeMeta = {0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 0x01};
  return {
      {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, 1, {}, {}},
      {"header length 5", Cat({Header(1, 96, 5), Trk(kNote)}), 1, {}, {}},
      {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, 1, {}, {}},
      {"header longer than 6", Cat({Header(1, 96, 9), Trk(kNote)}), 0, {CONVERT_OK, CONVERT_DONE}, {0x643C90}},
      {"another chunk before the track", Cat({Header(1), smf::Chunk("XFIH", {1, 2}), Trk(kNote)}), 1, {}, {}},
      {"track cut short", Cat({Header(1), Trk({0x00, 0x90, 0x3C}, 50)}), 1, {}, {}},
      {"track length past a tiny file", Cat({Header(1), Trk(kNote, 0xFFFFFF00)}), 1, {}, {}},
      {"more tracks than the file holds", Cat({Header(65535), Trk(kNote)}), 1, {}, {}},
      {"time-code division", Cat({Header(1, 0xE728), Trk(kNote)}), 1, {}, {}},
      {"data byte before any status",
       Cat({Header(1), Trk({0x00, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00})}),
       0,
       {CONVERT_CORRUPT, CONVERT_STUCK, CONVERT_STUCK},
       {}},
      {"no end of track", Cat({Header(1), Trk({0x00, 0x90, 0x3C, 0x64})}), 0, {CONVERT_CORRUPT, CONVERT_STUCK}, {}},
      {"undefined status", Cat({Header(1), Trk({0x00, 0xF4, 0x00, 0xFF, 0x2F, 0x00})}), 0, {CONVERT_CORRUPT}, {}},
      {"huge system-exclusive length", Cat({Header(1), Trk(hugeSysex)}), 0, {CONVERT_CORRUPT}, {}},
      {"huge meta length", Cat({Header(1), Trk(hugeMeta)}), 0, {CONVERT_CORRUPT}, {}},
      {"tempo of 0",
       Cat({Header(1), Trk({0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x0A, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0})}),
       0,
       {CONVERT_OK, CONVERT_DONE},
       {0x643C90}},
      {"tempo of 2 bytes",
       Cat({Header(1), Trk({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x0A, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0})}),
       0,
       {CONVERT_OK, CONVERT_DONE},
       {0x643C90}},
      {"tempo of no bytes",
       Cat({Header(1), Trk({0x00, 0xFF, 0x51, 0x00, 0x0A, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0})}),
       0,
       {CONVERT_OK, CONVERT_DONE},
       {0x643C90}},
      {"tempo of 4 bytes",
       Cat({Header(1), Trk({0x00, 0xFF, 0x51, 0x04, 0x07, 0xA1, 0x20, 0x55, 0x00, 0xFF, 0x2F, 0})}),
       0,
       {CONVERT_OK, CONVERT_DONE},
       {0x0107A120}},
      {"an empty track beside a full one",
       Cat({Header(2), Trk({}), Trk(kNote)}),
       0,
       {CONVERT_OK, CONVERT_DONE},
       {0x643C90}},
      {"no tracks", Header(0), 0, {CONVERT_OK, CONVERT_DONE}, {}},
  };
}

TEST_F(Reader, DamagedFilesGiveTheirResultAndNoCrash) {
  for (const Damaged& d : DamagedFiles()) {
    SCOPED_TRACE(d.name);
    // A marker that the tempos in these files would not produce: 500000 at division 96 gives 11.
    // If it is still there at the end, no tempo was taken over.
    m_.ticks_per_buffer = 1000;
    ASSERT_EQ(Open(d.bytes), d.open);
    // Damage in the contents is told by the result alone; the message boxes are for faults of the
    // file itself, as in the next test.
    EXPECT_TRUE(m_.pending_boxes.empty());
    if (d.open != 0) {
      EXPECT_EQ(fs_.opened, 0) << "a failed open releases the file";
      EXPECT_TRUE(m_.tracks.empty());
      EXPECT_EQ(Fill(true, nullptr), CONVERT_STUCK);
      continue;
    }
    std::vector<uint32_t> words;
    for (size_t i = 0; i < d.fills.size(); ++i) {
      std::vector<Out> out;
      // After CONVERT_CORRUPT the reader does not try again: the rows that go on filling expect
      // CONVERT_STUCK from then on.
      EXPECT_EQ(Fill(i == 0, &out), d.fills[i]) << "fill " << i;
      for (const Out& o : out) words.push_back(o.word);
    }
    EXPECT_EQ(words, d.words);
    // Only the row with the four-byte tempo gets past this. Its first three bytes make 500000 and
    // the fourth is skipped.
    if (words.empty() || (words[0] >> 24) != 1) {
      EXPECT_EQ(m_.ticks_per_buffer, 1000u) << "a dropped tempo leaves the tempo in force";
    }
    AppCloseMidiFile(&m_);
  }
}

TEST_F(Reader, FileFaultsShowTheirMessages) {
  EXPECT_EQ(AppOpenMidiFile(&m_, "missing.mid"), 1);
  ASSERT_EQ(m_.pending_boxes.size(), 1u);
  EXPECT_EQ(m_.pending_boxes[0], "Could not open \"missing.mid\" for read.\n");
  m_.pending_boxes.clear();
  fs_.faults.failSize = true;
  EXPECT_EQ(Open(Cat({Header(1), Trk(kNote)})), 1);
  ASSERT_EQ(m_.pending_boxes.size(), 1u);
  EXPECT_EQ(m_.pending_boxes[0], "File system error on input file.\n");
  // The size is asked for after the file was opened, so this failure has a handle to give back.
  EXPECT_EQ(fs_.opened, 0);
}

// A track longer than its window, read through refills.
std::vector<uint8_t> LongTrackSong() {
  // Each event takes four bytes, one of delay and three of message, so the track has 2404 bytes
  // with its end. That is more than two windows of 1024.
  smf::Track t;
  for (int i = 0; i < 600; ++i) t.Ev(3, {0x90, static_cast<uint8_t>(i % 128), 64});
  t.End();
  return smf::File(0, 96, {t});
}

TEST_F(Reader, ShortRefillReadsAreTakenAndTheRestReadLater) {
  ASSERT_EQ(Open(LongTrackSong()), 0);
  // The same song read without faults is the reference; only the sizes of the reads may differ in
  // the second run, not one event or tick.
  const auto whole = All();
  ASSERT_EQ(whole.size(), 600u);
  AppCloseMidiFile(&m_);
  fs_.faults.fullReads = 4;  // the open's reads: header, its words, the chunk header, the window
  // After the first window 1380 bytes are left, so at 100 bytes a read at least fourteen more
  // reads are needed, and many of them end inside an event.
  fs_.faults.shortRead = 100;
  ASSERT_EQ(Open(LongTrackSong()), 0);
  int32_t end = 0;
  EXPECT_EQ(All(&end), whole);
  EXPECT_EQ(end, CONVERT_DONE);
  EXPECT_TRUE(m_.pending_boxes.empty());
}

TEST_F(Reader, ARefillThatBringsNothingFailsWithItsMessage) {
  // The first byte behind the file header, the track's chunk header and the first window. The
  // reads made while opening start before it and succeed; the first refill gets nothing.
  fs_.faults.emptyFrom = 14 + 8 + 1024;
  ASSERT_EQ(Open(LongTrackSong()), 0);
  int32_t end = 0;
  const auto some = All(&end);
  EXPECT_EQ(end, CONVERT_CORRUPT);
  // The first window holds 256 events at most, and All leaves out those of the failing fill, so
  // the test sets only an upper bound.
  EXPECT_LT(some.size(), 600u);
  ASSERT_EQ(m_.pending_boxes.size(), 1u);
  EXPECT_EQ(m_.pending_boxes[0], "Read operation failed prematurely!!");
}

TEST_F(Reader, ARefillThatCannotSeekFailsWithItsMessage) {
  // Must be set before opening, as those two seeks use up the allowance and the third, made by the
  // refill, fails.
  fs_.faults.seeksBeforeFailure = 2;  // the open's seeks past the header and the track
  ASSERT_EQ(Open(LongTrackSong()), 0);
  int32_t end = 0;
  All(&end);
  EXPECT_EQ(end, CONVERT_CORRUPT);
  ASSERT_EQ(m_.pending_boxes.size(), 1u);
  EXPECT_EQ(m_.pending_boxes[0], "Unable to seek to track buffer location in AppRefillTrackBuffer()!!");
}

TEST_F(Reader, RealFilesAreFoundWhateverTheCase) {
  m_.files = DefaultMidiFileSystem();
  // The Golden tests open the same song as tempo.mid, so on a file system that tells case apart
  // the name has to be matched without regard to it.
  const std::string name = std::string(ZAVO_TEST_FIXTURES) + "/musiclib/TEMPO.MID";
  ASSERT_EQ(AppOpenMidiFile(&m_, name.c_str()), 0);
  EXPECT_EQ(m_.track_count, 3u);
  EXPECT_EQ(m_.division, 480u);
  EXPECT_EQ(All().size(), 82u);
  AppCloseMidiFile(&m_);
  const std::string folder = std::string(ZAVO_TEST_FIXTURES) + "/musiclib";
  EXPECT_EQ(AppOpenMidiFile(&m_, folder.c_str()), 1) << "a folder is not a song";
  // Puts the file system in memory back before TearDown closes once more.
  m_.files = &fs_;
}

}  // namespace
