// The launcher's window on the headless display: refusals beside the game and another
// launcher, the palette, the picture and the buttons as drawn, and the buttons under the
// pointer and the keys.
#include <gtest/gtest.h>

#include "launcher_harness.h"
#include "platform/desktop.h"
#include "platform/input.h"

namespace {

using launcher_test::FramePixel;
using launcher_test::Same;
using plat::PaletteEntry;

constexpr PaletteEntry kWhite{255, 255, 255, 0};
constexpr PaletteEntry kBlack{0, 0, 0, 0};
constexpr PaletteEntry kFace{192, 192, 192, 0};
constexpr PaletteEntry kShadow{128, 128, 128, 0};
constexpr PaletteEntry kNavy{0, 0, 128, 0};

// A picture whose own entries 0-9 and 246-255 are not the static colours (they must be
// replaced) and whose rows tell which way up it was stored.
struct Picture {
  PaletteEntry table[256];
  std::vector<uint8_t> pixels;  // top row first
  Picture() {
    for (int i = 0; i < 256; ++i)
      table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
    pixels.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x)
        pixels[static_cast<size_t>(y) * kPictureWidth + x] = static_cast<uint8_t>(10 + (y + x / 100) % 200);
    }
  }
  std::vector<uint8_t> Bmp() const { return launcher_test::MakeBmp(kPictureWidth, kPictureHeight, table, pixels); }
  PaletteEntry At(int x, int y) const { return table[pixels[static_cast<size_t>(y) * kPictureWidth + x]]; }
};

class Window : public launcher_test::LauncherTest {
 protected:
  std::string PixelText(const plat::headless::PresentedFrame& f, int x, int y) {
    const PaletteEntry e = FramePixel(f, x, y);
    return "(" + std::to_string(e.red) + "," + std::to_string(e.green) + "," + std::to_string(e.blue) + ") at " +
           std::to_string(x) + "," + std::to_string(y);
  }
  bool AnyPixel(const plat::headless::PresentedFrame& f, const plat::Rect& r, const PaletteEntry& c) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (Same(FramePixel(f, x, y), c)) return true;
      }
    }
    return false;
  }
};

TEST_F(Window, PictureAtItsPlaceWithTheIdentityPaletteAndTheButtonsOverIt) {
  const Picture pic;
  launcher_test::TestPicture() = pic.Bmp();
  ASSERT_NE(Open(), nullptr);
  const auto f = Frame();
  ASSERT_EQ(f.width, kClientWidth);
  ASSERT_EQ(f.height, kClientHeight);

  // The palette: static colours around the picture's own entries 10 to 245.
  const _pal& pal = info_->LogicalPalette;
  EXPECT_EQ(pal.Version, 0x300);
  EXPECT_EQ(pal.NumberOfEntries, 256);
  EXPECT_TRUE(Same(pal.palPalEntry[0], kBlack));
  EXPECT_TRUE(Same(pal.palPalEntry[7], kFace));
  EXPECT_TRUE(Same(pal.palPalEntry[248], kShadow));
  EXPECT_TRUE(Same(pal.palPalEntry[255], kWhite));
  EXPECT_EQ(pal.palPalEntry[9].flags, 0);
  for (int i = 10; i < 246; ++i) {
    ASSERT_TRUE(Same(pal.palPalEntry[i], pic.table[i])) << i;
    ASSERT_EQ(pal.palPalEntry[i].flags, kPcNoCollapse) << i;
  }
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(Same(f.palette[static_cast<size_t>(i)], pal.palPalEntry[i])) << i;

  // The picture's top row at the top, the window's white around it.
  for (int x : {0, 150, 339}) {
    EXPECT_TRUE(Same(FramePixel(f, kPictureX + x, 0), pic.At(x, 0))) << PixelText(f, kPictureX + x, 0);
    EXPECT_TRUE(Same(FramePixel(f, kPictureX + x, 329), pic.At(x, 329))) << PixelText(f, kPictureX + x, 329);
  }
  for (auto [x, y] : {std::pair{24, 0}, {365, 100}, {0, 479}, {389, 300}, {5, 340}}) {
    EXPECT_TRUE(Same(FramePixel(f, x, y), kWhite)) << PixelText(f, x, y);
  }
  // The first button covers the picture's last rows: border, highlight, face, shadow.
  EXPECT_TRUE(Same(FramePixel(f, 15, 330), kBlack)) << PixelText(f, 15, 330);
  EXPECT_TRUE(Same(FramePixel(f, 100, 331), kWhite)) << PixelText(f, 100, 331);
  EXPECT_TRUE(Same(FramePixel(f, 20, 334), kFace)) << PixelText(f, 20, 334);
  EXPECT_TRUE(Same(FramePixel(f, 100, 352), kShadow)) << PixelText(f, 100, 352);
  EXPECT_TRUE(Same(FramePixel(f, 100, 353), kBlack)) << PixelText(f, 100, 353);
  EXPECT_TRUE(Same(FramePixel(f, 100, 354), kBlack)) << PixelText(f, 100, 354);
  EXPECT_TRUE(Same(FramePixel(f, 374, 340), kBlack)) << PixelText(f, 374, 340);
  // Every caption is written (dark pixels in the middle of each face).
  for (int i = 0; i < kCmdButtonCount; ++i) {
    EXPECT_TRUE(AnyPixel(f, {150, 335 + 30 * i, 240, 350 + 30 * i}, kBlack)) << "button " << i;
  }
  // Drawn once, and not again without a reason.
  const uint32_t frames = plat::headless::PresentedFrameCount();
  Pump();
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames);
}

TEST_F(Window, WithoutAUsablePictureTheAreaStaysBlank) {
  const Picture pic;
  std::vector<uint8_t> cut = pic.Bmp();
  cut.resize(cut.size() / 2);
  for (const std::vector<uint8_t>& picture : {std::vector<uint8_t>{}, cut}) {
    launcher_test::TestPicture() = picture;
    ASSERT_NE(Open(), nullptr);
    const auto f = Frame();
    EXPECT_FALSE(AnyPixel(f, {0, 0, kClientWidth, 329}, kBlack)) << picture.size();
    EXPECT_TRUE(Same(FramePixel(f, 200, 200), kWhite));
    EXPECT_TRUE(Same(FramePixel(f, 15, 330), kBlack));  // the buttons are there all the same
    plat::DestroyAppWindow(info_->hwdKTMain);
    info_ = nullptr;
    Pump();
  }
}

TEST_F(Window, DoesNotOpenBesideTheGameOrAnotherLauncher) {
  for (int which = 0; which < 4; ++which) {
    const char* cls = which < 3 ? g_game_class_names[which] : szAppName;
    // The other program's window (here in this process; another process is found the same way).
    ASSERT_TRUE(plat::RegisterWindowClass(cls, plat::DefaultWindowProc, 0));
    const plat::WindowHandle other = plat::CreateAppWindow(cls, "other", 640, 480);
    ASSERT_NE(other, 0u);
    const uint32_t frames = plat::headless::PresentedFrameCount();
    EXPECT_EQ(AppZAVOInit(&launcher_test::kTestModule), nullptr) << cls;
    EXPECT_EQ(plat::headless::PresentedFrameCount(), frames);
    EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());
    plat::DestroyAppWindow(other);
    plat::headless::Reset();
  }
  // With none of them, it opens.
  EXPECT_NE(Open(), nullptr);
}

TEST_F(Window, AClosedWindowBeforeTheRecordIsBoundStillFreesIt) {
  info_ = AppZAVOInit(&launcher_test::kTestModule);
  ASSERT_NE(info_, nullptr);
  // A paint before the binding draws nothing; the binding then asks for one.
  plat::SendAppMessage(info_->hwdKTMain, plat::kMsgPaint, 0, 0);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), 0u);
  plat::DestroyAppWindow(info_->hwdKTMain);
  info_ = nullptr;
  Pump();
  EXPECT_TRUE(quit_);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), 0u);
}

TEST_F(Window, APaintAskedBeforeTheBindingIsDoneAfterIt) {
  info_ = AppZAVOInit(&launcher_test::kTestModule);
  ASSERT_NE(info_, nullptr);
  SelInvalidate(info_);
  plat::SendAppMessage(info_->hwdKTMain, plat::kMsgPaint, 0, 0);  // the asked-for paint, early
  Pump();
  EXPECT_GE(plat::headless::PresentedFrameCount(), 1u);
}

// ---- Buttons ------------------------------------------------------------------------------

struct PointerStep {
  enum Kind { Move, Down, Up, Leave } kind;
  int x = 0, y = 0;
};

struct PointerCase {
  const char* what;
  std::vector<PointerStep> steps;
  std::vector<uintptr_t> commands;
};

class Pointer : public Window, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(Pointer, ClickIsPressAndReleaseOnOneButton) {
  ASSERT_NE(Open(), nullptr);
  for (const PointerStep& s : GetParam().steps) {
    switch (s.kind) {
      case PointerStep::Move: plat::headless::MouseMove(s.x, s.y); break;
      case PointerStep::Down: plat::headless::MouseButton(plat::kVkLButton, true); break;
      case PointerStep::Up: plat::headless::MouseButton(plat::kVkLButton, false); break;
      case PointerStep::Leave: plat::SendAppMessage(info_->hwdKTMain, plat::kMsgMouseLeave, 0, 0); break;
    }
    Pump();
  }
  EXPECT_EQ(commands_, GetParam().commands);
}

using S = PointerStep;
INSTANTIATE_TEST_SUITE_P(
    Launcher, Pointer,
    ::testing::Values(
        PointerCase{"on each button",
                    {{S::Move, 100, 340}, {S::Down}, {S::Up}, {S::Move, 300, 474}, {S::Down}, {S::Up}},
                    {1000, 1004}},
        PointerCase{"button edges",
                    {{S::Move, 15, 360}, {S::Down}, {S::Up}, {S::Move, 374, 444}, {S::Down}, {S::Up}},
                    {1001, 1003}},
        PointerCase{"released elsewhere", {{S::Move, 100, 400}, {S::Down}, {S::Move, 100, 300}, {S::Up}}, {}},
        PointerCase{"released on another button", {{S::Move, 100, 400}, {S::Down}, {S::Move, 100, 430}, {S::Up}}, {}},
        PointerCase{"back onto the button before release",
                    {{S::Move, 100, 400}, {S::Down}, {S::Move, 100, 300}, {S::Move, 110, 401}, {S::Up}},
                    {1002}},
        PointerCase{"pressed outside, released on a button",
                    {{S::Move, 100, 200}, {S::Down}, {S::Move, 100, 340}, {S::Up}},
                    {}},
        PointerCase{"between two buttons", {{S::Move, 100, 357}, {S::Down}, {S::Up}}, {}},
        PointerCase{"pointer left the window", {{S::Move, 100, 340}, {S::Down}, {S::Leave}, {S::Up}}, {}}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Window, KeysMoveTheFocusAndPressTheFocusedButton) {
  ASSERT_NE(Open(), nullptr);
  auto key = [&](int vk) {
    plat::headless::KeyDown(vk);
    plat::headless::KeyUp(vk);
    Pump();
  };
  key(plat::kVkSpace);  // no button has the focus yet
  key(plat::kVkReturn);
  EXPECT_TRUE(commands_.empty());
  key(plat::kVkTab);
  key(plat::kVkSpace);
  key(plat::kVkDown);
  key(plat::kVkReturn);
  key(plat::kVkUp);
  key(plat::kVkUp);
  key(plat::kVkReturn);  // wrapped round to the last
  plat::headless::KeyDown(plat::kVkShift);
  key(plat::kVkTab);
  plat::headless::KeyUp(plat::kVkShift);
  Pump();
  key(plat::kVkSpace);
  EXPECT_EQ(commands_, (std::vector<uintptr_t>{1000, 1001, 1004, 1003}));
  // A click moves the focus to the clicked button.
  plat::headless::MouseMove(100, 370);
  plat::headless::MouseButton(plat::kVkLButton, true);
  plat::headless::MouseButton(plat::kVkLButton, false);
  Pump();
  key(plat::kVkReturn);
  EXPECT_EQ(commands_, (std::vector<uintptr_t>{1000, 1001, 1004, 1003, 1001, 1001}));
}

TEST_F(Window, HoverPressAndFocusAreSeen) {
  ASSERT_NE(Open(), nullptr);
  const plat::Rect caption{30, 392, 360, 413};  // the third button's face
  EXPECT_FALSE(AnyPixel(Frame(), caption, kNavy));
  plat::headless::MouseMove(100, 400);
  Pump();
  auto f = Frame();
  EXPECT_TRUE(AnyPixel(f, caption, kNavy));            // the caption under the pointer
  EXPECT_TRUE(Same(FramePixel(f, 100, 391), kWhite));  // still raised
  plat::headless::MouseButton(plat::kVkLButton, true);
  Pump();
  f = Frame();
  EXPECT_TRUE(Same(FramePixel(f, 100, 391), kShadow)) << PixelText(f, 100, 391);  // sunk
  EXPECT_TRUE(Same(FramePixel(f, 20, 394), kBlack)) << PixelText(f, 20, 394);     // the focus frame
  plat::headless::MouseMove(100, 300);
  Pump();
  f = Frame();
  EXPECT_TRUE(Same(FramePixel(f, 100, 391), kWhite));  // held, but the pointer is off it
  EXPECT_FALSE(AnyPixel(f, caption, kNavy));
  plat::headless::MouseButton(plat::kVkLButton, false);
  Pump();
  EXPECT_TRUE(commands_.empty());
}

}  // namespace
