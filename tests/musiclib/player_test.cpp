// The music player over a stream the test drives: the lifecycle table, the end message and
// its answer, stops, failures, and the five exports with a null handle.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fake_stream.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "smf.h"
#include "sound_manager.h"
#include "zavomidi.h"

namespace {

// Drives the player through its exports over a FakeStream and in-memory files, so each test
// decides when a buffer comes back and which call fails. The window procedure answers every notice
// with a stop, as a game would, so pumping messages can change the player and its state is often
// checked beforehand. The table in Rows lists one event per row; the Lifecycle test applies it,
// compares the player's record, pumps, and compares the notices. The remaining tests follow longer
// sequences. Each of them starts from the handle, fakes and songs that SetUp puts in place.
void* gHandle = nullptr;
std::vector<uintptr_t> gNotices;  // wParam of each 0x41E the window received

intptr_t GameLikeProc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    gNotices.push_back(wParam);
    // The flag comes from the notice: an ended song sends 0 and is rewound, while ending the
    // player with a song loaded sends 1. By then Term has cleared gHandle, so that answer does
    // nothing.
    AppKTSDMusicStop(gHandle, static_cast<int32_t>(wParam));
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

std::vector<uint8_t> ShortSong() {
  // Everything within one buffer's span.
  smf::Track t;
  // The deltas add up to 140 ticks; at 480 ticks and 500000 microseconds a beat that is about 146
  // ms.
  t.Tempo(0, 500000).Ev(0, {0xC0, 4}).On(0, 60).Off(20, 60).On(0, 64).Off(20, 64).End(100);
  return smf::File(0, 480, {t});
}

std::vector<uint8_t> LongSong() {
  smf::Track t;
  t.Tempo(0, 500000);
  // Sixty notes with 20 ticks between events, the first starting at 0, make 2380 ticks or about
  // 2.5 seconds. That is enough for a returned buffer to find more song to take.
  for (int i = 0; i < 60; ++i)
    t.On(i == 0 ? 0 : 20, static_cast<uint8_t>(50 + i % 20)).Off(20, static_cast<uint8_t>(50 + i % 20));
  t.End();
  return smf::File(0, 480, {t});
}

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
    plat::RegisterWindowClass("music test", GameLikeProc, 1);  // fails when still registered
    window_ = plat::CreateAppWindow("music test", "music", 640, 480);
    ASSERT_NE(window_, 0u);
    // The fakes go in before the player is created, because creating it already opens a stream.
    FakeStream::Current() = &fake_;
    SetMidiStreamApiForTest(&FakeStream::Api());
    SetMidiFileSystemForTest(&fs_);
    fs_.files["short.mid"] = ShortSong();
    fs_.files["long.mid"] = LongSong();
    gNotices.clear();
    handle_ = AppKTSDInitSoundManager(window_);
    gHandle = handle_;
    ASSERT_NE(handle_, nullptr);
    // Bounds the wait for buffers that never come back, so the test with a stream that keeps them
    // takes a fraction of a second.
    M()->stop_wait_ms = 200;
  }
  void TearDown() override {
    if (handle_ != nullptr) {
      // Unloading first means that ending the player sends no notice of its own.
      AppKTSDMusicStop(handle_, 1);
      AppKTSDTermSoundManager(handle_);
    }
    // Notices still queued then meet a null handle when they are pumped, and not a player that is
    // gone.
    gHandle = nullptr;
    Pump();
    // The real stream and files return only after the player has ended, since its closing calls
    // have to reach the fakes.
    SetMidiStreamApiForTest(nullptr);
    SetMidiFileSystemForTest(nullptr);
    EXPECT_EQ(fs_.opened, 0) << "a song file was left open";
    plat::DestroyAppWindow(window_);
    plat::headless::Reset();
  }
  SoundManager* M() { return static_cast<SoundManager*>(handle_); }
  // Takes the player's lock, so a caller must not hold it already. The table test calls this from
  // inside the stream's stop, so the player must not hold its lock across that call either, or the
  // test hangs.
  int32_t State() {
    std::lock_guard<std::mutex> lock(M()->lock);
    return M()->state;
  }
  void Pump() {
    plat::Message msg;
    while (plat::PeekAppMessage(&msg, true)) plat::DispatchAppMessage(msg);
  }
  int32_t Select(const char* song, int32_t loop) { return AppKTSDMusicSelect(handle_, song, loop); }
  // Clears both copies of the handle, so that neither TearDown nor the window procedure uses the
  // ended player.
  void Term() {
    AppKTSDTermSoundManager(handle_);
    handle_ = nullptr;
    gHandle = nullptr;
  }

  plat::WindowHandle window_ = 0;
  FakeStream fake_;
  smf::MemoryFiles fs_;
  void* handle_ = nullptr;
};

// One line of the table. The event in on is applied to the player that before has set up; state,
// loaded, playing and queued are what must hold right after it, before any message is dispatched.
// The checks in after run last, when the window has answered its notices.
struct Row {
  const char* name;
  std::function<void(Player&)> before;
  std::function<void(Player&)> on;
  int32_t state;
  int32_t loaded, playing;
  size_t queued;
  int32_t stateDuringStop;         // -1: no stop
  std::vector<uintptr_t> notices;  // after the queued messages are dispatched
  std::function<void(Player&)> after;
};
// GoogleTest finds this by its name and signature and prints the row's name when a test fails.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// Opens the fixture's protected members to the functions in the table. These take a Player and
// cast it down, which is valid because the table is run only with this class.
class Lifecycle : public Player, public ::testing::WithParamInterface<Row> {
 public:
  FakeStream& Fake() { return fake_; }
  smf::MemoryFiles& Files() { return fs_; }
  // A failing ASSERT returns from this helper alone; the row's remaining steps still run.
  void SelectSong(const char* s, int32_t loop = 0) { ASSERT_EQ(Select(s, loop), 1); }
  void Play() { ASSERT_EQ(AppKTSDMusicPlay(handle_), 1); }
  void Back() { ASSERT_TRUE(fake_.ReturnHead()); }
  void Stop(int32_t flags) { AppKTSDMusicStop(handle_, flags); }
  void End() { Term(); }
  SoundManager* Record() { return M(); }
  bool Gone() { return handle_ == nullptr; }
};

TEST_P(Lifecycle, Row) {
  const Row& r = GetParam();
  if (r.before) r.before(*this);
  int32_t during = -1;
  // Set after the preparation, so only a stop caused by the event itself is seen; without one, the
  // value stays -1.
  fake_.onStop = [&] { during = State(); };
  r.on(*this);
  // The function holds a reference to a local variable. Left in place, it would be called again by
  // the stop in TearDown, when that variable no longer exists.
  fake_.onStop = nullptr;
  // After the row that ends the player there is no record to read, so its expected state, loaded
  // and playing values are not compared.
  if (!Gone()) {
    // Held for this block only: the answer sent during Pump goes into the player, which needs the
    // lock itself.
    std::lock_guard<std::mutex> lock(M()->lock);
    EXPECT_EQ(M()->state, r.state);
    EXPECT_EQ(M()->loaded, r.loaded);
    EXPECT_EQ(M()->playing, r.playing);
    EXPECT_EQ(M()->buffers_queued, r.queued);
  }
  // Compares the stream's own count with the same figure as the player's, so the two cannot drift
  // apart unnoticed.
  EXPECT_EQ(fake_.Queued(), r.queued);
  EXPECT_EQ(during, r.stateDuringStop);
  Pump();
  EXPECT_EQ(gNotices, r.notices);
  if (r.after) r.after(*this);
}

std::vector<Row> Rows() {
  // Captures by copy, because the returned function runs long after this call has ended.
  auto sel = [](const char* s, int32_t loop = 0) {
    return [=](Player& p) { static_cast<Lifecycle&>(p).SelectSong(s, loop); };
  };
  auto L = [](Player& p) -> Lifecycle& { return static_cast<Lifecycle&>(p); };
  auto endedOnce = [=](Player& p) {  // a one-shot song whose last buffer is still out (300)
    L(p).SelectSong("short.mid");
    L(p).Play();
    L(p).Back();
  };
  auto endedBoth = [=](Player& p) {  // both buffers back (200), the end message posted
    endedOnce(p);
    L(p).Back();
  };
  return {
      {"created",
       nullptr,
       [](Player&) {},
       MUSIC_PLAYING,
       0,
       0,
       0,
       -1,
       {},
       [=](Player& p) {
         // Creating the player opens the stream but does not start it.
         EXPECT_EQ(L(p).Fake().opens, 1);
         EXPECT_FALSE(L(p).Fake().running);
       }},
      {"select",
       nullptr,
       sel("long.mid"),
       MUSIC_PLAYING,
       1,
       0,
       2,
       -1,
       {},
       [=](Player& p) { EXPECT_EQ(L(p).Fake().restarts, 0) << "a selected song waits for play"; }},
      {"select over a loaded song",
       sel("long.mid"),
       sel("short.mid"),
       MUSIC_PLAYING,
       1,
       0,
       2,
       100,
       {},
       [=](Player& p) {
         EXPECT_EQ(L(p).Fake().closes, 1) << "the old song's stream goes first";
         EXPECT_EQ(L(p).Files().opened, 1);
       }},
      {"play",
       sel("long.mid"),
       [=](Player& p) { L(p).Play(); },
       MUSIC_PLAYING,
       1,
       1,
       2,
       -1,
       {},
       [=](Player& p) { EXPECT_EQ(L(p).Fake().restarts, 1); }},
      {"a buffer back is refilled",
       [=](Player& p) {
         // The long song still has events left, so the returned buffer is filled and queued again
         // and the count goes back to 2.
         L(p).SelectSong("long.mid");
         L(p).Play();
       },
       [=](Player& p) { L(p).Back(); },
       MUSIC_PLAYING,
       1,
       1,
       2,
       -1,
       {},
       nullptr},
      {"a buffer back when the song is over",
       [=](Player& p) {
         // The short song fits into one buffer, so the refill finds nothing more: the returned
         // buffer stays out, and the player waits for the one still queued.
         L(p).SelectSong("short.mid");
         L(p).Play();
       },
       [=](Player& p) { L(p).Back(); },
       MUSIC_ENDED,
       1,
       1,
       1,
       -1,
       {},
       nullptr},
      {"the last buffer back",
       endedOnce,
       [=](Player& p) { L(p).Back(); },
       MUSIC_STOPPED,
       1,
       1,
       0,
       -1,
       {0},
       [=](Player& p) {
         // The window's answer rewound the song: loaded, paused at its start.
         EXPECT_EQ(L(p).Record()->state, MUSIC_PLAYING);
         EXPECT_EQ(L(p).Record()->loaded, 1);
         EXPECT_EQ(L(p).Record()->playing, 0);
         // Both buffers are filled and queued again, ready for the next play.
         EXPECT_EQ(L(p).Fake().Queued(), 2u);
       }},
      {"stop while playing",
       [=](Player& p) {
         L(p).SelectSong("long.mid");
         L(p).Play();
       },
       [=](Player& p) { L(p).Stop(0); },
       MUSIC_PLAYING,
       1,
       0,
       2,
       MUSIC_STOPPING,
       {},
       nullptr},
      {"stop while the last buffer plays",
       endedOnce,
       [=](Player& p) { L(p).Stop(1); },
       MUSIC_PLAYING,
       0,
       0,
       0,
       MUSIC_ENDED,
       {0},
       nullptr},
      {"stop after the song has ended",
       endedBoth,
       [=](Player& p) { L(p).Stop(0); },
       MUSIC_PLAYING,
       1,
       0,
       2,
       MUSIC_STOPPED,
       {0},
       nullptr},
      {"stop waits out a stream that keeps its buffers",
       [=](Player& p) {
         L(p).SelectSong("long.mid");
         L(p).Play();
         // No done notice will arrive, so the stop has to give up waiting after stop_wait_ms and
         // carry on. Closing the fake stream then drops both buffers, which is why the row expects
         // 0 queued.
         L(p).Fake().stopHandsBack = false;
       },
       [=](Player& p) { L(p).Stop(1); },
       MUSIC_PLAYING,
       0,
       0,
       0,
       MUSIC_STOPPING,
       {},
       [=](Player& p) { EXPECT_EQ(L(p).Fake().closes, 1); }},
      {"a buffer back while stopped changes nothing",
       endedBoth,
       [=](Player& p) { L(p).Fake().SpuriousDone(&L(p).Record()->stream_buffers[0].header); },
       MUSIC_STOPPED,
       1,
       1,
       0,
       -1,
       {0},
       nullptr},
      {"end while loaded",
       sel("long.mid"),
       [=](Player& p) { L(p).End(); },
       0,
       0,
       0,
       0,
       MUSIC_STOPPING,
       {1},
       [=](Player& p) { EXPECT_EQ(L(p).Fake().closes, 1); }},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(Rows()), [](const ::testing::TestParamInfo<Row>& info) {
  std::string n;
  // GoogleTest allows only letters, digits and underscores in these names, so "stop while playing"
  // becomes stop_while_playing. Row names must still differ after this change.
  for (const char* c = info.param.name; *c; ++c) n += std::isalnum(*c) ? *c : '_';
  return n;
});

TEST_F(Player, ANullHandleDoesNothing) {
  EXPECT_EQ(AppKTSDMusicSelect(nullptr, "long.mid", 0), 0);
  EXPECT_EQ(AppKTSDMusicPlay(nullptr), 0);
  EXPECT_EQ(AppKTSDMusicStop(nullptr, 0), 0);
  EXPECT_EQ(AppKTSDMusicStop(nullptr, 1), 0);
  // Ending a null handle counts as success, unlike the other calls, which give 0.
  EXPECT_EQ(AppKTSDTermSoundManager(nullptr), 1);
  // This one open belongs to the player made in SetUp.
  EXPECT_EQ(fake_.opens, 1);
  EXPECT_EQ(fs_.opened, 0);
}

TEST_F(Player, PlayBeforeAnySelectFails) {
  EXPECT_EQ(AppKTSDMusicPlay(handle_), 0);
  EXPECT_EQ(M()->playing, 0);
  EXPECT_EQ(fake_.restarts, 0);
}

TEST_F(Player, AOneShotSongPostsOnceAndTheAnswerRewindsIt) {
  ASSERT_EQ(Select("short.mid", 0), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // Ends because a song that does not loop stops refilling its buffers once it is over.
  while (fake_.ReturnHead()) {}
  Pump();
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
  // The test itself has not called stop, so this one came from the window procedure during the
  // pump.
  EXPECT_EQ(fake_.stops, 1) << "the answering stop";
  EXPECT_EQ(M()->loaded, 1);
  EXPECT_EQ(M()->playing, 0);
  // Still the one restart from the first play: the answer rewinds the song but does not start it.
  EXPECT_EQ(fake_.restarts, 1);
  // A later play starts from the beginning.
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // The index that the next returned buffer will get in the list.
  const size_t before = fake_.played.size();
  ASSERT_TRUE(fake_.ReturnHead());
  ASSERT_FALSE(fake_.played[before].empty());
  // The song's first event is its tempo, stored as 0x01 in the top byte with 500000 below it,
  // 0x0107A120. Finding it at the front shows that the song was rewound.
  EXPECT_EQ(fake_.played[before].front().word, 0x01000000u | 500000u);
  EXPECT_EQ(fake_.played[before], fake_.played[0]);
}

TEST_F(Player, ALoopingSongNeverPosts) {
  ASSERT_EQ(Select("short.mid", 1), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // Every return must find a buffer, so this fails as soon as a refill stops queuing the song
  // again.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(fake_.ReturnHead()) << i;
  Pump();
  EXPECT_TRUE(gNotices.empty());
  EXPECT_EQ(State(), MUSIC_PLAYING);
  // Every buffer holds the whole song again.
  for (const auto& b : fake_.played) EXPECT_EQ(b.size(), fake_.played[0].size());
}

TEST_F(Player, StopAndUnloadThenPlayFails) {
  ASSERT_EQ(Select("long.mid", 0), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  ASSERT_TRUE(fake_.ReturnHead());
  EXPECT_EQ(AppKTSDMusicStop(handle_, 1), 1);
  EXPECT_EQ(M()->loaded, 0);
  // Unloading closes the stream as well, and a handle of 0 marks it closed.
  EXPECT_EQ(M()->stream, 0u);
  EXPECT_EQ(fake_.closes, 1);
  EXPECT_EQ(fs_.opened, 0);
  EXPECT_EQ(AppKTSDMusicPlay(handle_), 0);
  // A second stop meets a closed stream: it fails and leaves the player stopping.
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 0);
  EXPECT_EQ(State(), MUSIC_STOPPING);
  EXPECT_EQ(M()->playing, 0);
  // A select and a play bring it back.
  ASSERT_EQ(Select("long.mid", 0), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  EXPECT_EQ(State(), MUSIC_PLAYING);
}

TEST_F(Player, AStopWithNothingQueuedDoesNotWait) {
  // Nothing was ever loaded: nothing can come back, so the stop goes on at once.
  M()->stop_wait_ms = 60000;
  // With the wait raised to a minute, a stop that waited for a buffer would show up as a very slow
  // test.
  EXPECT_EQ(AppKTSDMusicStop(handle_, 1), 1);
  EXPECT_EQ(fake_.stops, 1);
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());
  // With the flag clear it then loads the empty name.
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 0);
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not open \"\" for read.\n");
  EXPECT_EQ(boxes[0].caption, "VARDEL MIDI ERROR");
}

TEST_F(Player, AFailedSelectLeavesNothingBehind) {
  EXPECT_EQ(Select("missing.mid", 1), 0);
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not open \"missing.mid\" for read.\n");
  EXPECT_EQ(M()->loaded, 0);
  // The first buffer has no memory after the failure, so nothing allocated for the song is left
  // over.
  EXPECT_EQ(M()->stream_buffers[0].header.data, nullptr);
  EXPECT_EQ(M()->stream_buffers[1].header.data, nullptr);
  EXPECT_NE(M()->stream, 0u) << "the stream stays open";
  EXPECT_EQ(AppKTSDMusicPlay(handle_), 0);
  // A stream that refuses the time division: the file is closed as well.
  fake_.failTimeDivision = true;
  // The refusal applies to one call only, which is why the same select succeeds a few lines
  // further down.
  EXPECT_EQ(Select("long.mid", 1), 0);
  EXPECT_EQ(fs_.opened, 0);
  // Headers marked as prepared for a song that failed to load would mislead the next select.
  EXPECT_EQ(M()->headers_prepared, 0);
  ASSERT_EQ(Select("long.mid", 1), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
}

TEST_F(Player, ABufferTheStreamRefusesWhileLoadingStillLoads) {
  // Allows one successful out: the first buffer is queued and the second is refused.
  fake_.outsBeforeRefusal = 1;
  ASSERT_EQ(Select("short.mid", 0), 1);
  EXPECT_EQ(fake_.Queued(), 1u);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  ASSERT_TRUE(fake_.ReturnHead());  // its refill finds the song over
  Pump();
  // With the second buffer never queued, the song still ends and the player still answers.
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
}

TEST_F(Player, ARefillFailureSilencesTheSong) {
  smf::Track t;
  t.Tempo(0, 500000);
  // Thirty notes of 40 ticks give 1200 ticks, 1.25 seconds, before the unreadable byte, so the
  // song loads and the error is met in a later refill.
  for (int i = 0; i < 30; ++i) t.On(20, 60).Off(20, 60);
  t.Ev(20, {0xF4});  // not a status: the track cannot be read past here
  fs_.files["broken.mid"] = smf::File(0, 480, {t});
  ASSERT_EQ(Select("broken.mid", 1), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // The limit matters because the song is set to loop: if refills kept succeeding, the queue would
  // never run empty.
  for (int i = 0; i < 40 && fake_.ReturnHead(); ++i) {}
  EXPECT_EQ(fake_.Queued(), 0u);
  EXPECT_EQ(fs_.opened, 0) << "the song file is closed";
  // The failure is not treated as the song's end: the state stays as it was and the song still
  // counts as loaded.
  EXPECT_EQ(State(), MUSIC_PLAYING);
  EXPECT_EQ(M()->loaded, 1);
  M()->stop_wait_ms = 60000;
  EXPECT_EQ(AppKTSDMusicStop(handle_, 1), 1) << "nothing queued: no wait";
}

TEST_F(Player, VolumeChangesAreKeptPerChannel) {
  smf::Track t;
  // 0xB3 is a control change on channel 3, counted from 0, and controller 7 is its volume.
  // Controller 10 on channel 4 is the pan, which must leave that channel's volume alone.
  t.Ev(0, {0xB3, 7, 55}).Ev(0, {0xB4, 10, 20}).On(10, 60, 3).Off(10, 60, 3).End();
  fs_.files["volume.mid"] = smf::File(0, 480, {t});
  ASSERT_EQ(Select("volume.mid", 0), 1);
  // Checked before playing: a volume is taken over when its event is reached in playback, not when
  // the buffer is filled.
  for (int32_t v : M()->channel_volume) EXPECT_EQ(v, 100);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // Returning the buffer sends the position notices through which the player learns of the change.
  ASSERT_TRUE(fake_.ReturnHead());
  EXPECT_EQ(M()->channel_volume[3], 55);
  EXPECT_EQ(M()->channel_volume[4], 100);
}

TEST_F(Player, NamesLongerThanTheFieldAreRefused) {
  ASSERT_EQ(Select("long.mid", 0), 1);
  // With its terminating zero this name needs 261 bytes; the 259 letters used below need 260 and
  // still fit.
  const std::string tooLong(260, 'a');
  EXPECT_EQ(Select(tooLong.c_str(), 0), 0);
  // The length is checked before anything is torn down, so the song already loaded stays as it
  // was.
  EXPECT_STREQ(M()->file_name, "long.mid");
  EXPECT_EQ(M()->loaded, 1);
  const std::string fits(259, 'b');
  fs_.files[fits] = ShortSong();
  EXPECT_EQ(Select(fits.c_str(), 0), 1);
}

TEST_F(Player, ALoopingSongWithNothingToPlayEndsLikeAOneShot) {
  // Neither track contains an event to play, and b does not even have an end mark. Looping over
  // them would go round without producing anything.
  smf::Track a, b;
  a.End();
  fs_.files["empty.mid"] = smf::File(1, 480, {a, b});
  ASSERT_EQ(Select("empty.mid", 1), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  // Bounded, so a player that kept queuing empty buffers fails the check below and does not hang
  // the test.
  for (int i = 0; i < 10 && fake_.ReturnHead(); ++i) {}
  Pump();
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
}

TEST_F(Player, EndingAfterTheUnloadSendsNothing) {
  ASSERT_EQ(Select("long.mid", 0), 1);
  EXPECT_EQ(AppKTSDMusicStop(handle_, 1), 1);
  Term();
  // With a song still loaded, as in the table's last row, ending the player sends a notice of 1.
  EXPECT_TRUE(gNotices.empty());
}

TEST_F(Player, AFailedStreamCallGivesZero) {
  ASSERT_EQ(Select("long.mid", 0), 1);
  fake_.failRestart = true;
  EXPECT_EQ(AppKTSDMusicPlay(handle_), 0);
  EXPECT_EQ(M()->playing, 0);
  // The failure was used up by the first attempt, and the song is still loaded and queued.
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  fake_.failStop = true;
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 0);
  EXPECT_EQ(M()->playing, 0);
  // A failed stop leaves the player in this state with playing already cleared, and a later stop
  // can finish the work.
  EXPECT_EQ(State(), MUSIC_STOPPING);
  // This time the stop itself goes through and the reset after it fails, which must also give 0.
  fake_.failReset = true;
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 0);
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 1);
  FakeStream other;
  other.failOpen = true;
  FakeStream::Current() = &other;
  EXPECT_EQ(AppKTSDInitSoundManager(window_), nullptr);
  // Restored before TearDown, whose calls must reach the fake that knows the player's handle, and
  // before the local one is destroyed.
  FakeStream::Current() = &fake_;
}

}  // namespace

// A one-shot song that has ended leaves its end signal pending; played again before the
// window answers, the stop that follows (the answer or any other) finds the event already
// signalled while buffers are still out. It must still leave a quiet song that plays again
// from its beginning, and the late answer must not disturb it.
TEST_F(Player, AStopWhileASongEndIsStillPending) {
  ASSERT_EQ(Select("short.mid", 0), 1);
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  while (fake_.ReturnHead()) {}
  ASSERT_EQ(State(), MUSIC_STOPPED) << "ended, 0x41E posted and not yet answered";
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1) << "played again before the answer";
  EXPECT_EQ(AppKTSDMusicStop(handle_, 0), 1);
  {
    std::lock_guard<std::mutex> lock(M()->lock);
    EXPECT_EQ(M()->playing, 0);
    EXPECT_EQ(M()->loaded, 1);
    // The stop filled both buffers again, although the earlier end had already signalled that
    // nothing was out.
    EXPECT_EQ(M()->buffers_queued, 2u);
  }
  EXPECT_EQ(fake_.running, false) << "silent after the stop";
  Pump();  // the late answer to the first end
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
  EXPECT_EQ(M()->playing, 0);
  EXPECT_EQ(M()->loaded, 1);
  // The next play starts the song from its beginning and it ends once more with one signal.
  ASSERT_EQ(AppKTSDMusicPlay(handle_), 1);
  const size_t before = fake_.played.size();
  ASSERT_TRUE(fake_.ReturnHead());
  // Equal to the first buffer ever played, so the song began at its start and not where the
  // interrupted play had stopped.
  EXPECT_EQ(fake_.played[before], fake_.played[0]);
  while (fake_.ReturnHead()) {}
  // Clearing here does not lose the second end, because a notice is recorded only when it is
  // dispatched by the pump below.
  gNotices.clear();
  Pump();
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
}
