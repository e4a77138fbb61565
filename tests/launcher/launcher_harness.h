// The launcher on the headless platform: a fake disc and system folder, a recording program
// start and DirectX set-up, the window's frames, and a pump that keeps the commands the
// buttons send instead of running them.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "launcher_support.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "zavosel.h"

namespace launcher_test {

struct StartedProgram {
  std::string path;    // resolved
  std::string folder;  // resolved
};

struct Recorder {
  std::vector<StartedProgram> started;
  std::vector<std::string> setups;  // resolved set-up folders
  plat::SetupResult setupResult = plat::SetupResult::Done;
};

// One record per process: the hooks get no context argument, so they and the tests meet here.
// LauncherTest::SetUp replaces its contents, which keeps the tests apart.
inline Recorder& TheRecorder() {
  static Recorder r;
  return r;
}

inline bool RecordStart(const std::string& path, const std::string& folder, std::string*) {
  TheRecorder().started.push_back({plat::ResolvePath(path), plat::ResolvePath(folder)});
  return true;
}

inline plat::SetupResult RecordSetup(const std::string& folder, std::string*) {
  TheRecorder().setups.push_back(plat::ResolvePath(folder));
  return TheRecorder().setupResult;
}

/// 8-bit BMP data (file header, 40-byte info header, a full table, bottom-up rows).
inline std::vector<uint8_t> MakeBmp(int w, int h, const plat::PaletteEntry* table,
                                    const std::vector<uint8_t>& topDown) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) & ~3 = 8.
  const int stride = (w + 3) & ~3;
  // 14 bytes of file header, 40 of info header and 256 table entries of 4 bytes put the pixels at
  // 1078.
  const uint32_t offset = 14 + 40 + 1024;
  // The zero fill also supplies the row padding and the header fields not set below, among them
  // compression 0 for plain pixels.
  std::vector<uint8_t> d(offset + static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
  auto put32 = [&](size_t at, uint32_t v) { plat::PutLe32(&d[at], v); };
  d[0] = 'B';
  d[1] = 'M';
  put32(2, static_cast<uint32_t>(d.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  d[26] = 1;
  d[28] = 8;
  for (int i = 0; i < 256; ++i) {
    // Table entries are stored as blue, green, red and a fourth byte that stays 0.
    d[54 + 4 * static_cast<size_t>(i)] = table[i].blue;
    d[55 + 4 * static_cast<size_t>(i)] = table[i].green;
    d[56 + 4 * static_cast<size_t>(i)] = table[i].red;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Row y from the top goes to file row h - 1 - y; with a height of 3, row 0 lands in row 2.
      // topDown has to hold w * h bytes without padding.
      d[offset + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] =
          topDown[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  }
  return d;
}

/// The picture the module of the tests offers as bitmap 100 (empty: none).
inline std::vector<uint8_t>& TestPicture() {
  static std::vector<uint8_t> p;
  return p;
}

inline plat::ResourceData FindTestResource(const char* type, int number) {
  if (std::string(type) == "BITMAP" && number == kPictureId && !TestPicture().empty()) {
    // The result points into TestPicture, so it holds only until that vector is changed.
    return {TestPicture().data(), TestPicture().size()};
  }
  return {};
}

inline const SelModule kTestModule = {FindTestResource};

/// The colour of a presented pixel.
inline plat::PaletteEntry FramePixel(const plat::headless::PresentedFrame& f, int x, int y) {
  plat::PaletteEntry e =
      f.palette[f.indices[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)]];
  e.flags = 0;
  return e;
}

inline bool Same(const plat::PaletteEntry& a, const plat::PaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
    plat::headless::ResetDisplay();
    // The process id gives test processes running side by side different names.
    const std::string tag = " test " + std::to_string(::getpid());
    appName_ = "ZAVO_SEL95" + tag;
    gameNames_ = {"zavo" + tag, "zavos" + tag, "ZAVO for Windows 95" + tag};
    // The names are members because pointers into them are handed out here, so they must not be
    // changed while the launcher is in use.
    szAppName = appName_.c_str();
    for (int i = 0; i < 3; ++i) g_game_class_names[i] = gameNames_[static_cast<size_t>(i)].c_str();
    g_start_program = RecordStart;
    g_system_setup = RecordSetup;
    TheRecorder() = Recorder{};
    TestPicture().clear();
    szModuleDrive = disc_.path();
  }

  void TearDown() override {
    // A test may have closed the launcher already, so the window is destroyed only if it is still
    // there.
    if (info_ != nullptr && plat::IsWindowAlive(info_->hwdKTMain)) plat::DestroyAppWindow(info_->hwdKTMain);
    info_ = nullptr;
    spMainInfo = nullptr;
    plat::headless::Reset();
  }

  /// Builds the launcher, shows it and runs its messages.
  _SelecterInfo* Open() {
    info_ = AppZAVOInit(&kTestModule);
    if (info_ == nullptr) return nullptr;
    plat::ShowAppWindow(info_->hwdKTMain);
    SelInvalidate(info_);
    Pump();
    return info_;
  }

  /// Runs queued messages; the commands the buttons send are kept, not run.
  void Pump() {
    plat::Message m;
    // The limit of 1000 ends the loop even if handling messages keeps posting new ones.
    for (int guard = 0; guard < 1000 && plat::PeekAppMessage(&m, true); ++guard) {
      if (m.id == plat::kMsgQuit) {
        quit_ = true;
        continue;
      }
      if (m.id == plat::kMsgCommand) {
        // Just the command value is kept, in the order sent, for a test to inspect.
        commands_.push_back(m.wParam);
        continue;
      }
      plat::DispatchAppMessage(m);
    }
  }

  plat::headless::PresentedFrame Frame() {
    plat::headless::PresentedFrame f;
    EXPECT_TRUE(plat::headless::LastPresentedFrame(&f));
    return f;
  }

  ScratchFolder disc_;
  ScratchFolder sys_;
  // sys_ has to be declared before this member, since its path is read here while the members are
  // initialised.
  ScopedEnv sysEnv_{"ZAVO_SYSTEM_DIR", sys_.path().c_str()};
  std::string appName_;
  std::vector<std::string> gameNames_;
  // Freed with the launcher's window, so a test that closes the window has to set it to null.
  _SelecterInfo* info_ = nullptr;
  std::vector<uintptr_t> commands_;
  bool quit_ = false;
};

}  // namespace launcher_test
