// The MIDI stream on the headless output: paused opening, sample times under tempo changes,
// the order and thread of notices, stop, reset and close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless_sound.h"
#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/sound.h"

namespace {

using plat::MidiHeader;
using plat::MidiNotice;
using plat::MidiStreamHandle;
namespace hl = plat::headless;

// One event as the tests write it: delta in ticks since the event before, then the event word.
// Buffer lays it out as a 12-byte record.
struct Event {
  uint32_t delta;
  uint32_t word;
};

// A prepared-to-be buffer of events.
struct Buffer {
  std::vector<uint8_t> bytes;
  MidiHeader header;
  // Each record is 12 bytes: delta at 0, word at 8, and the four bytes between left at zero. At
  // least 12 bytes are allocated even with no events, so data points at real storage while
  // bytesRecorded is 0. The header points into bytes, so a copied Buffer would have a header that
  // still refers to the first one's storage.
  explicit Buffer(const std::vector<Event>& events, uint32_t room = 0) {
    bytes.assign(std::max<size_t>(events.size() * 12, room == 0 ? 12 : room), 0);
    for (size_t i = 0; i < events.size(); ++i) {
      uint8_t* p = bytes.data() + 12 * i;
      std::memcpy(p, &events[i].delta, 4);
      std::memcpy(p + 8, &events[i].word, 4);
    }
    header.data = bytes.data();
    header.bufferLength = static_cast<uint32_t>(bytes.size());
    // Counts the events only. With a larger room, bufferLength exceeds it.
    header.bytesRecorded = static_cast<uint32_t>(events.size() * 12);
  }
};

struct Seen {
  MidiStreamHandle stream;
  MidiNotice notice;
  MidiHeader* header;
  uint32_t offset;
  std::thread::id thread;
};

struct Recorder {
  std::mutex mutex;
  std::vector<Seen> seen;
  std::function<void(MidiStreamHandle, MidiNotice, MidiHeader*)> also;
  static void Callback(MidiStreamHandle s, MidiNotice n, void* instance, MidiHeader* h, uint32_t offset) {
    auto* r = static_cast<Recorder*>(instance);
    {
      std::lock_guard<std::mutex> lock(r->mutex);
      r->seen.push_back({s, n, h, offset, std::this_thread::get_id()});
    }
    // The lock is released before the hook runs, so a hook that sleeps or calls back into the
    // stream does so without holding the mutex.
    if (r->also) r->also(s, n, h);
  }
  // Returns the notices recorded since the last Take and empties the list. The wait has to come
  // before the lock: Callback takes the same mutex, so waiting with it held would block a notice
  // still on its way.
  std::vector<Seen> Take() {
    hl::WaitMidiNotices();
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Seen> out;
    out.swap(seen);
    return out;
  }
};

constexpr uint32_t kNoteOn = 0x00643C90;  // note 60, velocity 100
// The status byte is lowest, then note and velocity: 0x80, 0x3C = 60, 0.
constexpr uint32_t kNoteOff = 0x00003C80;
// The top byte marks a tempo event and the low 24 bits hold microseconds per quarter note, so
// 500000 gives 0x0107A120. A larger value than 24 bits would spill into the top byte.
uint32_t Tempo(uint32_t us) { return 0x01000000u | us; }

// Each test gets a freshly opened, paused stream whose notices go to rec_. Musical time moves only
// as the test renders audio, which is why positions can be compared to the exact frame.
class Stream : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::SetSoundFontPath("");  // the events are what these tests look at
    hl::ResetSound();
    ASSERT_EQ(plat::MidiStreamOpen(&stream_, plat::kMidiMapper, Recorder::Callback, &rec_), plat::kMidiOk);
    // Drops whatever was logged up to here, so that a test counts only its own events.
    hl::TakeMidiEvents();
  }
  void TearDown() override {
    // A test that closes the stream itself sets stream_ to 0. A second close would return
    // kMidiErrInvalidHandle and fail here.
    if (stream_ != 0) {
      EXPECT_EQ(plat::MidiStreamClose(stream_), plat::kMidiOk);
    }
    hl::ResetSound();
  }
  // Preparing must come first, as MidiStreamOut refuses an unprepared header. Preparing again a
  // header that has come back is also expected to succeed. A failed ASSERT leaves only this
  // helper, not the calling test.
  void Queue(Buffer& b) {
    ASSERT_EQ(plat::MidiStreamPrepareHeader(stream_, &b.header), plat::kMidiOk);
    ASSERT_EQ(plat::MidiStreamOut(stream_, &b.header), plat::kMidiOk);
  }
  MidiStreamHandle stream_ = 0;
  Recorder rec_;
};

TEST_F(Stream, OpensPausedAtTheDefaultTempo) {
  ASSERT_EQ(plat::MidiStreamSetTimeDivision(stream_, 480), plat::kMidiOk);
  Buffer b({{0, kNoteOn}, {480, kNoteOff}});
  Queue(b);
  hl::RenderAudio(44100, nullptr);
  EXPECT_TRUE(hl::TakeMidiEvents().empty());
  EXPECT_TRUE(rec_.Take().empty());
  // Taken after the paused second: the time spent paused must not count towards the event times.
  const uint64_t start = hl::AudioFramesRendered();
  ASSERT_EQ(plat::MidiStreamRestart(stream_), plat::kMidiOk);
  hl::RenderAudio(44100, nullptr);
  const auto ev = hl::TakeMidiEvents();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].frame, start);
  EXPECT_EQ(ev[0].message, kNoteOn);
  EXPECT_EQ(ev[1].frame, start + 22050) << "480 ticks at 500000 us a quarter note are half a second";
  const auto seen = rec_.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].notice, MidiNotice::Done);
  EXPECT_EQ(seen[0].header, &b.header);
  EXPECT_TRUE(b.header.flags & plat::kMidiHeaderDone);
  EXPECT_FALSE(b.header.flags & plat::kMidiHeaderQueued);
}

TEST_F(Stream, EventsFallOnTheFramesOfTheTempoMap) {
  struct Case {
    uint32_t division;
    std::vector<Event> events;
    std::vector<uint64_t> frames;  // after the start
  };
  // Frames are seconds times 44100. In the first case 96 ticks last 1 s, and 48 more add 22050,
  // giving 66150. In the second, 240 ticks at 750000 us are 0.375 s or 16537.5 frames, so the sum
  // 27562.5 is expected as 27562. Tempo events are logged too and have their own entry, except the
  // tempo of 0.
  const std::vector<Case> cases = {
      {96, {{0, Tempo(1000000)}, {96, kNoteOn}, {48, kNoteOff}}, {0, 44100, 66150}},
      {480, {{0, Tempo(250000)}, {480, kNoteOn}, {0, Tempo(750000)}, {240, kNoteOff}}, {0, 11025, 11025, 27562}},
      // A third of a sample each tick: the sum is kept exact, not rounded event by event.
      {3, {{1, kNoteOn}, {1, kNoteOff}, {1, kNoteOn}}, {7350, 14700, 22050}},
      {7, {{1, kNoteOn}, {1, kNoteOff}, {1, kNoteOn}, {4, kNoteOff}}, {3150, 6300, 9450, 22050}},
      // A tempo of 0 is ignored.
      {480, {{0, Tempo(0)}, {480, kNoteOn}}, {22050}},
  };
  for (const Case& c : cases) {
    // Pauses the stream and puts back the default tempo and position 0. Without it the 750000 of
    // one case would carry over into the next.
    plat::MidiStreamStop(stream_);
    rec_.Take();
    ASSERT_EQ(plat::MidiStreamSetTimeDivision(stream_, c.division), plat::kMidiOk);
    Buffer b(c.events);
    Queue(b);
    const uint64_t start = hl::AudioFramesRendered();
    ASSERT_EQ(plat::MidiStreamRestart(stream_), plat::kMidiOk);
    hl::RenderAudio(44100 * 2, nullptr);
    const auto ev = hl::TakeMidiEvents();
    ASSERT_EQ(ev.size(), c.frames.size()) << c.division;
    for (size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].frame - start, c.frames[i]) << c.division << " " << i;
    // The one Done notice also shows that the buffer has come back before b goes out of scope.
    ASSERT_EQ(rec_.Take().size(), 1u);
  }
}

TEST_F(Stream, NoticesComeInOrderOnOneOtherThread) {
  plat::MidiStreamSetTimeDivision(stream_, 480);
  // The middle event carries the callback bit. The two buffers last 40 ticks together, about 1838
  // frames, so the 4410 rendered below cover them.
  Buffer a({{0, kNoteOn}, {10, 0x40000000u | 0x00500BB0u}, {10, kNoteOff}});
  Buffer b({{10, kNoteOn | plat::kMidiEventCallback}, {10, kNoteOff}});
  Queue(a);
  Queue(b);
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(4410, nullptr);
  const auto seen = rec_.Take();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].notice, MidiNotice::Position);
  EXPECT_EQ(seen[0].header, &a.header);
  // The offset is in bytes from the start of the event's own buffer: 12 is the second record of a,
  // and the 0 below is the first of b.
  EXPECT_EQ(seen[0].offset, 12u);
  EXPECT_EQ(seen[1].notice, MidiNotice::Done);
  EXPECT_EQ(seen[1].header, &a.header);
  EXPECT_EQ(seen[2].notice, MidiNotice::Position);
  EXPECT_EQ(seen[2].offset, 0u);
  EXPECT_EQ(seen[3].notice, MidiNotice::Done);
  EXPECT_EQ(seen[3].header, &b.header);
  for (const Seen& s : seen) {
    EXPECT_NE(s.thread, std::this_thread::get_id());
    EXPECT_EQ(s.thread, seen[0].thread);
    EXPECT_EQ(s.stream, stream_);
  }
}

TEST_F(Stream, AnEmptyBufferComesBackWhenItReachesTheHead) {
  Buffer e({});
  Queue(e);
  hl::RenderAudio(441, nullptr);
  EXPECT_TRUE(rec_.Take().empty()) << "paused";
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(441, nullptr);
  const auto seen = rec_.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header, &e.header);
}

TEST_F(Stream, StopHandsBackEveryQueuedBufferAndRewinds) {
  plat::MidiStreamSetTimeDivision(stream_, 480);
  // At this tempo 480 ticks take 4410 frames, so the 882 frames rendered later reach the tempo
  // event but not the note.
  Buffer a({{0, Tempo(100000)}, {480, kNoteOn}});
  Buffer b({{480, kNoteOn}});
  Buffer c({{480, kNoteOff}});
  Queue(a);
  Queue(b);
  Queue(c);
  ASSERT_EQ(plat::MidiStreamStop(stream_), plat::kMidiOk);  // never started
  auto seen = rec_.Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].header, &a.header);
  EXPECT_EQ(seen[1].header, &b.header);
  EXPECT_EQ(seen[2].header, &c.header);
  ASSERT_EQ(plat::MidiStreamStop(stream_), plat::kMidiOk);
  EXPECT_TRUE(rec_.Take().empty()) << "nothing queued, nothing handed back";
  // Playing, stopped half-way: the tempo goes back to 500000 and the position to 0.
  Queue(a);
  Queue(b);
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(441 * 2, nullptr);  // the tempo has played, the note (at 0.1 s) not yet
  plat::MidiStreamStop(stream_);
  seen = rec_.Take();
  ASSERT_EQ(seen.size(), 2u);
  // Removes the tempo event that has played, leaving only what c produces.
  hl::TakeMidiEvents();
  Queue(c);
  const uint64_t start = hl::AudioFramesRendered();
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(44100, nullptr);
  const auto ev = hl::TakeMidiEvents();
  ASSERT_EQ(ev.size(), 1u);
  // A full 480 ticks at 500000 us. Had the tempo of a survived the stop, the event would fall at
  // 4410.
  EXPECT_EQ(ev[0].frame - start, 22050u);
}

TEST_F(Stream, ResetHandsBackPendingBuffers) {
  Buffer a({{0, kNoteOn}});
  Buffer b({{0, kNoteOff}});
  Queue(a);
  Queue(b);
  // The stream was never restarted, so both buffers are still waiting and come back in the order
  // they were queued.
  ASSERT_EQ(plat::MidiStreamReset(stream_), plat::kMidiOk);
  const auto seen = rec_.Take();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header, &a.header);
  EXPECT_EQ(seen[1].header, &b.header);
}

TEST_F(Stream, OutFromInsideTheNoticeKeepsTheMusicGoing) {
  plat::MidiStreamSetTimeDivision(stream_, 480);
  Buffer a({{240, kNoteOn}, {240, kNoteOff}});
  Buffer b({{240, kNoteOn}, {240, kNoteOff}});
  std::atomic<int> refills{0};
  rec_.also = [&](MidiStreamHandle s, MidiNotice n, MidiHeader* h) {
    // Only the first six Done notices send their buffer again, so 2 + 6 = 8 plays of two events
    // each. The header must already be free and still prepared when its notice arrives, or
    // MidiStreamOut would refuse it.
    if (n == MidiNotice::Done && refills.fetch_add(1) < 6) {
      EXPECT_EQ(plat::MidiStreamOut(s, h), plat::kMidiOk);
    }
  };
  Queue(a);
  Queue(b);
  const uint64_t start = hl::AudioFramesRendered();
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(44100 * 5, nullptr);
  const auto ev = hl::TakeMidiEvents();
  ASSERT_EQ(ev.size(), 16u);  // 2 buffers played 8 times in all
  // Every event is 240 ticks, or 11025 frames, after the one before, also across the joins between
  // buffers. The last falls at 176400, inside the 220500 rendered.
  for (size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].frame - start, (i + 1) * 11025u) << i;
  rec_.also = nullptr;
  rec_.Take();
}

TEST_F(Stream, AfterAnUnderrunTheMusicGoesOnFromNow) {
  plat::MidiStreamSetTimeDivision(stream_, 480);
  Buffer a({{0, kNoteOn}});
  Buffer b({{480, kNoteOff}, {480, kNoteOn}});
  Queue(a);
  const uint64_t start = hl::AudioFramesRendered();
  plat::MidiStreamRestart(stream_);
  hl::RenderAudio(44100, nullptr);  // b was due at 0.5 s and comes a second late
  const uint64_t late = hl::AudioFramesRendered();
  Queue(b);
  hl::RenderAudio(44100, nullptr);
  const auto ev = hl::TakeMidiEvents();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].frame, start);
  // The first event of b was due at start + 22050, which has passed, so it plays at once.
  EXPECT_EQ(ev[1].frame, late);
  // The next delta counts from the late event. On the old schedule this note would have been due
  // at start + 44100, which is the same frame as late.
  EXPECT_EQ(ev[2].frame, late + 22050);
  rec_.Take();
}

TEST_F(Stream, CloseEndsEveryNotice) {
  Buffer a({{0, kNoteOn}});
  Queue(a);
  ASSERT_EQ(plat::MidiStreamClose(stream_), plat::kMidiOk);
  hl::RenderAudio(4410, nullptr);
  // Unlike stop and reset, close hands the queued buffer back without a notice; only its queued
  // flag is cleared.
  EXPECT_TRUE(rec_.Take().empty());
  EXPECT_FALSE(a.header.flags & plat::kMidiHeaderQueued);
  EXPECT_EQ(plat::MidiStreamStop(stream_), plat::kMidiErrInvalidHandle);
  EXPECT_EQ(plat::MidiStreamOut(stream_, &a.header), plat::kMidiErrInvalidHandle);
  EXPECT_EQ(plat::MidiStreamRestart(stream_), plat::kMidiErrInvalidHandle);
  EXPECT_EQ(plat::MidiStreamClose(stream_), plat::kMidiErrInvalidHandle);
  EXPECT_EQ(plat::MidiStreamStop(0), plat::kMidiErrInvalidHandle);
  stream_ = 0;
}

TEST_F(Stream, CloseWaitsForARunningNoticeAndIsRefusedInsideOne) {
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  std::atomic<uint32_t> closeInside{0};
  rec_.also = [&](MidiStreamHandle s, MidiNotice, MidiHeader*) {
    closeInside = plat::MidiStreamClose(s);
    // Set after the refused close, so once the test thread sees it the result is stored. The sleep
    // then keeps the notice running while the test thread closes the stream.
    inside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  };
  Buffer a({{0, kNoteOn}});
  Queue(a);
  plat::MidiStreamStop(stream_);  // raises the notice, does not wait for it
  while (!inside) std::this_thread::yield();
  // Must block until the hook has returned, as finished is set only at its end.
  ASSERT_EQ(plat::MidiStreamClose(stream_), plat::kMidiOk);
  EXPECT_TRUE(finished) << "close returned while the stream's notice was still running";
  EXPECT_EQ(closeInside, plat::kMidiErrWrongThread);
  stream_ = 0;
  rec_.also = nullptr;
}

TEST_F(Stream, RefusesWhatItCannotPlay) {
  Buffer a({{0, kNoteOn}});
  EXPECT_EQ(plat::MidiStreamOut(stream_, &a.header), plat::kMidiErrUnprepared);
  Queue(a);
  EXPECT_EQ(plat::MidiStreamOut(stream_, &a.header), plat::kMidiErrStillPlaying);
  EXPECT_EQ(plat::MidiStreamUnprepareHeader(stream_, &a.header), plat::kMidiErrStillPlaying);
  plat::MidiStreamStop(stream_);
  // The stop has handed the buffer back, so it may now be unprepared. Doing that twice is not an
  // error.
  rec_.Take();
  EXPECT_EQ(plat::MidiStreamUnprepareHeader(stream_, &a.header), plat::kMidiOk);
  EXPECT_EQ(plat::MidiStreamUnprepareHeader(stream_, &a.header), plat::kMidiOk);
  Buffer odd({{0, kNoteOn}}, 24);
  // 13 bytes fit in the 24 allocated, so the refusal comes from the length not being a multiple of
  // 12.
  odd.header.bytesRecorded = 13;
  plat::MidiStreamPrepareHeader(stream_, &odd.header);
  EXPECT_EQ(plat::MidiStreamOut(stream_, &odd.header), plat::kMidiErrInvalidParam);
  Buffer longEvent({{0, 0x80000010u}});
  plat::MidiStreamPrepareHeader(stream_, &longEvent.header);
  // Any error will do here; the test does not fix which one.
  EXPECT_NE(plat::MidiStreamOut(stream_, &longEvent.header), plat::kMidiOk);
  EXPECT_EQ(plat::MidiStreamSetTimeDivision(stream_, 0xE728), plat::kMidiErrInvalidParam) << "SMPTE";
  EXPECT_EQ(plat::MidiStreamSetTimeDivision(stream_, 0), plat::kMidiErrInvalidParam);
  MidiStreamHandle other = 0;
  EXPECT_EQ(plat::MidiStreamOpen(&other, 3, Recorder::Callback, &rec_), plat::kMidiErrBadDevice);
  // A failed open leaves the handle at 0.
  EXPECT_EQ(other, 0u);
}

}  // namespace
