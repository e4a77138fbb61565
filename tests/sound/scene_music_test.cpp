// The game's music through the real player, stream and synthesiser, rendered by the headless
// recorder: with music on every scene's song is heard from its start (also when it is asked
// for before the SoundFont has been read), with music off nothing is heard and no SoundFont is
// read until the option screen plays music. Also: the recorder's growth over many small renders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game_context.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "scene_machine.h"
#include "sound_control.h"
#include "zavomidi.h"

namespace {

namespace hl = plat::headless;

void* gPlayer = nullptr;

intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    AppKTSDMusicStop(gPlayer, static_cast<int32_t>(wParam));  // as the game's window answers
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

std::string SystemSoundFont() {
  for (const char* f : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                        "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (plat::FileExists(f)) return f;
  }
  return "";
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

struct SceneSong {
  int32_t scene;
  int32_t stage;
  std::string file;
  int32_t loop;
};

// Every song a scene selects, once each, as the scene machine finds them.
std::vector<SceneSong> SongsOfTheScenes() {
  std::vector<SceneSong> out;
  std::set<std::string> seen;
  for (int32_t scene = SCENE_TITLE; scene <= SCENE_NAME_ENTRY; ++scene) {
    for (int32_t stage = 0; stage <= 16; ++stage) {
      const SceneMusic m = SceneMusicFor(scene, stage);
      if (m.kind != SCENE_MUSIC_SELECT || !seen.insert(m.file).second) continue;
      out.push_back({scene, stage, m.file, m.loop});
    }
  }
  return out;
}

class SceneMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    hl::Reset();
    plat::SoundShutdown();  // every test starts with no SoundFont read
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    ASSERT_EQ(::chdir((std::string(ZAVO_GEN_DIR) + "/songs").c_str()), 0);
    plat::RegisterWindowClass("scene music test", Proc, 1);
    window_ = plat::CreateAppWindow("scene music test", "music", 640, 480);
    ASSERT_NE(window_, 0u);
    ctx_ = std::make_unique<GameContext>();
    ctx_->hwnd = window_;
  }
  void TearDown() override {
    if (gPlayer != nullptr) {
      AppKTSDMusicStop(gPlayer, 1);
      AppKTSDTermSoundManager(gPlayer);
      gPlayer = nullptr;
    }
    plat::DestroyAppWindow(window_);
    hl::Reset();
    plat::SoundShutdown();
    EXPECT_EQ(::chdir(old_cwd_.c_str()), 0);
  }
  void OpenPlayer() {
    gPlayer = AppKTSDInitSoundManager(window_);
    ASSERT_NE(gPlayer, nullptr);
    ctx_->music_handle = gPlayer;
  }
  // What the scene machine does on entering a scene with a song.
  void Enter(const SceneSong& s) {
    ctx_->scene = s.scene;
    ctx_->stage = s.stage;
    ASSERT_EQ(AppKTSDMusicSelect(gPlayer, s.file.c_str(), s.loop), 1) << s.file;
    SoundMusicStart(ctx_.get());
  }
  void Pump() {
    plat::Message msg;
    while (plat::PeekAppMessage(&msg, true)) plat::DispatchAppMessage(msg);
  }
  std::vector<int16_t> Render(double seconds) {
    std::vector<int16_t> out;
    for (double t = 0; t < seconds; t += 0.1) {
      hl::RenderAudio(plat::kMixerRate / 10, &out);
      Pump();
    }
    return out;
  }
  std::string old_cwd_;
  plat::WindowHandle window_ = 0;
  std::unique_ptr<GameContext> ctx_;
};

TEST_F(SceneMusic, WithMusicOnEveryScenesSongIsHeardFromItsStart) {
  const std::string font = SystemSoundFont();
  if (font.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  plat::SetSoundFontPath(font.c_str());
  ::testing::internal::CaptureStderr();
  OpenPlayer();
  ctx_->options.bgm_on = 1;
  const std::vector<SceneSong> songs = SongsOfTheScenes();
  ASSERT_GE(songs.size(), 15u);
  EXPECT_EQ(songs.front().file, "gg_zavo.mid");
  for (const SceneSong& s : songs) {
    SCOPED_TRACE(s.file);
    // The title's song is asked for before the SoundFont has been read: it waits for it and
    // starts from its first event, not from wherever the clock would have put it by then.
    hl::TakeMidiEvents();
    const uint64_t start = hl::AudioFramesRendered();
    Enter(s);
    const std::vector<int16_t> out = Render(2.0);
    const std::vector<hl::MidiRecord> events = hl::TakeMidiEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().frame, start) << "the song's first event plays at once";
    EXPECT_GT(Rms(out, plat::kMixerRate / 2, out.size()), 150.0) << "the song is heard";
  }
  EXPECT_TRUE(hl::TakeMessageBoxes().empty());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("SoundFont"), std::string::npos) << err;
}

TEST_F(SceneMusic, WithMusicOffNoSoundFontIsReadUntilTheOptionScreenPlaysMusic) {
  // A font that cannot be had says so once when it is looked for: the line shows when.
  plat::SetSoundFontPath("/nonexistent/none.sf2");
  ::testing::internal::CaptureStderr();
  OpenPlayer();
  ctx_->options.bgm_on = 0;
  const std::vector<SceneSong> songs = SongsOfTheScenes();
  for (size_t i = 0; i < 4; ++i) Enter(songs[i]);
  const std::vector<int16_t> quiet = Render(1.0);
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(hl::TakeMidiEvents().empty()) << "no song plays with music off";
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("SoundFont"), std::string::npos) << "read with music off: " << err;

  // The option screen's music test plays with music off: now the SoundFont is looked for.
  ::testing::internal::CaptureStderr();
  ctx_->scene = SCENE_OPTIONS;
  ASSERT_EQ(AppKTSDMusicSelect(gPlayer, "cooking.mid", 0), 1);
  SoundMusicStart(ctx_.get());
  Render(0.5);
  EXPECT_FALSE(hl::TakeMidiEvents().empty()) << "the music test plays (silently, with no font)";
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("SoundFont"), std::string::npos) << err;
}

TEST(HeadlessRecorder, GrowsGeometricallyOverManySmallRenders) {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  hl::Reset();
  std::vector<int16_t> out;
  int grown = 0;
  size_t capacity = out.capacity();
  for (int i = 0; i < 3000; ++i) {
    hl::RenderAudio(100, &out);
    if (out.capacity() != capacity) ++grown;
    capacity = out.capacity();
  }
  EXPECT_EQ(out.size(), 3000u * 100 * 2);
  // Reserving exactly the new size each time would move the recording on every call.
  EXPECT_LT(grown, 40);
  hl::Reset();
}

}  // namespace
