// The music library over the real stream and mixer (headless output): a song rendered with
// the system's General MIDI SoundFont, the same without one, and a threaded run in which the
// game's calls meet the refills.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "smf.h"
#include "sound_manager.h"
#include "zavomidi.h"

namespace {

// Plays songs through the library's exports while the headless output renders sound on request,
// then checks the samples, the window's notices and the error output. The notices reach Proc when
// a test pumps messages; it records each one and answers with a stop on gHandle, so the handle
// must be stored before the first pump. PlayOnce holds the common run of select, play, render and
// pump. The other tests render from a second thread, or read from memory a song whose data ends
// too early.
std::atomic<void*> gHandle{nullptr};
std::vector<uintptr_t> gNotices;

intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    gNotices.push_back(wParam);
    // The notice's wParam goes straight in as the stop's flag: 0 leaves the song loaded and
    // rewound, 1 unloads it.
    AppKTSDMusicStop(gHandle.load(), static_cast<int32_t>(wParam));
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

std::string Song(const char* name) { return std::string(ZAVO_TEST_FIXTURES) + "/musiclib/" + name; }

// Gives the first of the paths that exists, or an empty string, on which the caller skips its
// test.
std::string SystemSoundFont() {
  for (const char* f : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                        "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (plat::FileExists(f)) return f;
  }
  return "";
}

void WriteWav(const std::string& path, const std::vector<int16_t>& s) {
  std::vector<uint8_t> data;
  for (int16_t v : s) filebytes::PutLe16(&data, static_cast<uint16_t>(v));
  const std::vector<uint8_t> image = filebytes::WavImage(2, plat::kMixerRate, 16, data);
  FILE* f = std::fopen(path.c_str(), "wb");
  // The file is only a by-product of the test, so failing to create it does not fail anything.
  if (f == nullptr) return;
  std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
}

class Live : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
    plat::RegisterWindowClass("music live", Proc, 1);
    window_ = plat::CreateAppWindow("music live", "music", 640, 480);
    ASSERT_NE(window_, 0u);
    // The list is global and outlives each test; old entries would end PlayOnce's loop before it
    // rendered anything.
    gNotices.clear();
  }
  void TearDown() override {
    plat::DestroyAppWindow(window_);
    plat::headless::Reset();
    plat::SoundShutdown();
  }
  void Pump() {
    plat::Message msg;
    while (plat::PeekAppMessage(&msg, true)) plat::DispatchAppMessage(msg);
  }
  // Plays tempo.mid once, rendering until the end message has been answered (or 20 s).
  std::vector<int16_t> PlayOnce(double* endSeconds) {
    void* h = AppKTSDInitSoundManager(window_);
    gHandle = h;
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(AppKTSDMusicSelect(h, Song("tempo.mid").c_str(), 0), 1);
    EXPECT_EQ(AppKTSDMusicPlay(h), 1);
    std::vector<int16_t> out;
    // The end time is measured from this count, so frames rendered earlier do not add to it.
    const uint64_t start = plat::headless::AudioFramesRendered();
    *endSeconds = -1;
    // Each step is 4410 frames, a tenth of a second, so the measured end is late by up to one
    // step. If no notice comes in 200 steps, the result stays at -1 and fails the callers' lower
    // limit.
    for (int i = 0; i < 200 && gNotices.empty(); ++i) {
      plat::headless::RenderAudio(4410, &out);
      Pump();
      if (!gNotices.empty())
        *endSeconds = static_cast<double>(plat::headless::AudioFramesRendered() - start) / plat::kMixerRate;
    }
    plat::headless::RenderAudio(44100, &out);  // and a second after the answer: silence
    // A second end notice would be recorded here and break the callers' comparison with a list of
    // exactly one.
    Pump();
    EXPECT_EQ(AppKTSDMusicStop(h, 1), 1);
    EXPECT_EQ(AppKTSDTermSoundManager(h), 1);
    gHandle = nullptr;
    return out;
  }
  plat::WindowHandle window_ = 0;
};

// Root mean square over both channels of interleaved stereo, hence the factor 2: at 44100 frames a
// second, the range from 1 to 2 seconds covers samples 88200 to 176399. The end is cut to the
// data, and an empty range gives 0.
double Rms(const std::vector<int16_t>& s, double fromSec, double toSec) {
  const size_t a = static_cast<size_t>(fromSec * plat::kMixerRate) * 2;
  const size_t b = std::min(s.size(), static_cast<size_t>(toSec * plat::kMixerRate) * 2);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

TEST_F(Live, ASongSoundsForItsLengthAndEndsOnce) {
  const std::string font = SystemSoundFont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  plat::SoundShutdown();
  plat::SetSoundFontPath(font.c_str());
  double end = 0;
  const auto out = PlayOnce(&end);
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
  // 3840 ticks at 120, 1920 at 90 and 3840 at 150 a minute: about 9.9 seconds.
  EXPECT_GT(end, 9.5);
  // At 480 ticks a beat the three parts last 4, 2.67 and 3.2 seconds, 9.87 in all. The limits
  // leave room for the tenth of a second by which PlayOnce rounds up.
  EXPECT_LT(end, 10.3);
  // Measured second by second, so a gap in the middle cannot hide behind a loud average.
  for (int s = 0; s < 9; ++s) EXPECT_GT(Rms(out, s, s + 1), 300.0) << "second " << s;
  // The first 0.6 seconds are left for the notes to die away. The range stops at one second
  // because PlayOnce renders no further after the end.
  EXPECT_LT(Rms(out, end + 0.6, end + 1.0), 30.0) << "the answered end leaves the song silent";
  const std::string wav = std::string(ZAVO_BIN_DIR) + "/music_render_test.wav";
  WriteWav(wav, out);
  std::printf("rendered to %s\n", wav.c_str());
}

TEST_F(Live, WithoutASoundFontTheSongIsSilentButStillEnds) {
  plat::SoundShutdown();
  plat::SetSoundFontPath("/nonexistent/none.sf2");
  ::testing::internal::CaptureStderr();
  double end = 0;
  const auto out = PlayOnce(&end);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(gNotices, (std::vector<uintptr_t>{0}));
  EXPECT_GT(end, 9.5);
  EXPECT_LT(end, 10.3);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  // One newline means the missing font is reported once for the whole song, not again with every
  // refill.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("SoundFont"), std::string::npos) << err;
}

TEST_F(Live, TheGamesCallsMeetTheRefillsSafely) {
  plat::SoundShutdown();
  plat::SetSoundFontPath("");
  ::testing::internal::CaptureStderr();
  std::atomic<bool> done{false};
  // Renders in small blocks of 441 frames without keeping the samples, so buffers come back on
  // this thread while the main thread is inside the exports.
  std::thread audio([&] {
    while (!done) plat::headless::RenderAudio(441, nullptr);
  });
  void* h = AppKTSDInitSoundManager(window_);
  gHandle = h;
  ASSERT_NE(h, nullptr);
  const std::string stage = Song("long.mid"), danger = Song("mixed.mid"), won = Song("tempo.mid");
  for (int round = 0; round < 30; ++round) {
    ASSERT_EQ(AppKTSDMusicSelect(h, stage.c_str(), 1), 1);
    AppKTSDMusicPlay(h);
    Pump();
    ASSERT_EQ(AppKTSDMusicSelect(h, danger.c_str(), 1), 1);  // the danger tune and back
    AppKTSDMusicPlay(h);
    ASSERT_EQ(AppKTSDMusicSelect(h, stage.c_str(), 1), 1);
    AppKTSDMusicPlay(h);
    EXPECT_EQ(AppKTSDMusicStop(h, 0), 1);  // minimised
    AppKTSDMusicPlay(h);                   // restored
    Pump();
    ASSERT_EQ(AppKTSDMusicSelect(h, won.c_str(), 0), 1);
    AppKTSDMusicPlay(h);
    // Rounds 0, 3, 6 and so on up to 27 unload the song; after the others the next select has to
    // replace one that is still loaded.
    if (round % 3 == 0) {
      EXPECT_EQ(AppKTSDMusicStop(h, 1), 1);
    }
    Pump();
  }
  AppKTSDMusicPlay(h);
  AppKTSDTermSoundManager(h);  // while the audio thread goes on refilling
  // Cleared before the last pump, so a notice still waiting is answered with a null handle, which
  // the stop turns away, and not with the ended one.
  gHandle = nullptr;
  done = true;
  audio.join();
  Pump();
  ::testing::internal::GetCapturedStderr();
}

TEST_F(Live, AReadFailureInARefillIsReportedWithoutBlockingTheMusic) {
  plat::SoundShutdown();
  plat::SetSoundFontPath("");
  ::testing::internal::CaptureStderr();
  // A track longer than its first window whose file ends early: the refill brings nothing.
  smf::Track t;
  t.Tempo(0, 500000);
  // The remainder keeps the note number between 0 and 99, inside the seven bits of a MIDI data
  // byte.
  for (int i = 0; i < 700; ++i) t.Ev(10, {0x90, static_cast<uint8_t>(i % 100), 64});
  t.End();
  smf::MemoryFiles files;
  files.files["cut.mid"] = smf::File(0, 480, {t});
  // The offset is the 14-byte file header, the 8-byte track header and 1024 bytes of track data.
  // With one delta byte and three event bytes each, the 700 events take 2800 bytes, so the track
  // runs well past it.
  files.faults.emptyFrom = 14 + 8 + 1024;
  SetMidiFileSystemForTest(&files);
  void* h = AppKTSDInitSoundManager(window_);
  gHandle = h;
  ASSERT_EQ(AppKTSDMusicSelect(h, "cut.mid", 1), 1);
  ASSERT_EQ(AppKTSDMusicPlay(h), 1);
  // The refill fails on the callback thread; the box waits for the game's next call.
  plat::headless::RenderAudio(44100 * 3, nullptr);
  Pump();
  // A box here would mean that the refill showed it from the callback thread, where it could hold
  // up the sound.
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());
  EXPECT_EQ(AppKTSDMusicStop(h, 0), 1) << "rewound: its first window can still be read";
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, "Read operation failed prematurely!!");
  EXPECT_EQ(boxes[0].caption, "VARDEL MIDI ERROR");
  EXPECT_EQ(AppKTSDMusicStop(h, 1), 1);
  EXPECT_EQ(AppKTSDTermSoundManager(h), 1);
  gHandle = nullptr;
  // The in-memory files are local to this test, so the library must let go of them before they are
  // destroyed.
  SetMidiFileSystemForTest(nullptr);
  EXPECT_EQ(files.opened, 0);
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
