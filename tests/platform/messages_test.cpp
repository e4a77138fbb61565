// Windows and messages on the headless backend: order, posts from other threads, sends,
// destroyed windows, quit, message boxes, desktop windows, and a window class found from
// another process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/byte_order.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

// One call of the window procedure, kept without its window handle, since each test works with a
// single window.
struct Seen {
  uint32_t id;
  uintptr_t wParam;
  intptr_t lParam;
};
// A global because the window procedure is a plain function with no way to reach the fixture. It
// has no lock, so the tests rely on the procedure running on their own thread even when another
// thread posts.
std::vector<Seen> gSeen;

// Records the call before acting on it, so a message sent from inside the default handling lands
// after its cause: a close is noted first, then the destroy it leads to.
intptr_t RecordingProc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  gSeen.push_back({id, wParam, lParam});
  // Uses the handle passed in, because creation has not returned yet and the fixture's window_ is
  // still 0.
  if (id == plat::kMsgCreate) plat::PostAppMessage(w, 2024, 0, 0);  // as the game's start message
  // A value the default handling would not be mistaken for, so a test can tell that the
  // procedure's own result came back.
  if (id == plat::kMsgUser + 1) return 77;
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

class Messages : public ::testing::Test {
 protected:
  // The order matters: the records are cleared before the window is made, so that the creation
  // message is still in gSeen when a test starts. The class asks for one extra long, which
  // WindowLongsHoldTheContext uses.
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
    gSeen.clear();
    ASSERT_TRUE(plat::RegisterWindowClass(kClass, RecordingProc, 1));
    window_ = plat::CreateAppWindow(kClass, "test", 640, 480);
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override { plat::headless::Reset(); }

  // Dispatches what is queued now; returns the ids seen by the procedure.
  std::vector<uint32_t> Drain() {
    std::vector<uint32_t> ids;
    plat::Message m;
    // Drops earlier records, so afterwards gSeen holds this drain alone and its indexes match the
    // returned ids as long as no quit was taken.
    gSeen.clear();
    while (plat::PeekAppMessage(&m, true)) {
      // A quit is not dispatched, so it is noted here directly. The procedure's ids are appended
      // after the loop, hence a quit stands first in the result wherever it was in the queue.
      if (m.id == plat::kMsgQuit) {
        ids.push_back(plat::kMsgQuit);
        continue;
      }
      plat::DispatchAppMessage(m);
    }
    for (const Seen& s : gSeen) ids.push_back(s.id);
    return ids;
  }

  static constexpr const char* kClass = "zavo test class";
  plat::WindowHandle window_ = 0;
};

TEST_F(Messages, CreateRunsInsideCreationAndItsPostComesFirst) {
  // No drain beforehand: it would clear the creation record checked here and take the 2024 post
  // whose place is checked below.
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].id, plat::kMsgCreate);
  plat::PostAppMessage(window_, plat::kMsgUser, 5, 6);
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{2024, plat::kMsgUser}));
}

TEST_F(Messages, SystemInputAndPostsArriveInOrder) {
  // Takes the 2024 posted during creation, which would otherwise head the list expected below.
  Drain();
  plat::headless::KeyDown(plat::kVkReturn);
  plat::PostAppMessage(window_, 0x41E, 0, 0);
  plat::headless::MouseMove(630, 470);
  plat::headless::MouseButton(plat::kVkLButton, true);
  plat::headless::MouseButton(plat::kVkLButton, false);
  plat::headless::KeyUp(plat::kVkReturn);
  plat::headless::KeyDown(plat::kVkEscape, false);
  plat::headless::KeyDown(plat::kVkEscape, true);  // auto-repeat is a further key-down
  plat::headless::SysKeyDown(plat::kVkF10);
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{plat::kMsgKeyDown, 0x41E, plat::kMsgMouseMove, plat::kMsgLButtonDown,
                                            plat::kMsgLButtonUp, plat::kMsgKeyUp, plat::kMsgKeyDown, plat::kMsgKeyDown,
                                            plat::kMsgSysKeyDown}));
  EXPECT_EQ(gSeen[0].wParam, static_cast<uintptr_t>(plat::kVkReturn));
  EXPECT_EQ(plat::PointParamX(gSeen[2].lParam), 630);
  EXPECT_EQ(plat::PointParamY(gSeen[2].lParam), 470);
  // Bit 30 of a key-down's lParam tells whether the key was already down. Records 6 and 7 are the
  // two Escape presses, the first fresh and the second a repeat.
  EXPECT_EQ(gSeen[6].lParam & (intptr_t{1} << 30), 0);
  EXPECT_NE(gSeen[7].lParam & (intptr_t{1} << 30), 0);  // marked as a repeat
}

TEST_F(Messages, FocusMinimiseAndCloseBecomeMessages) {
  Drain();
  plat::headless::SetActive(true);
  plat::headless::Minimise();
  plat::headless::Restore();
  auto ids = Drain();
  // A copy, since the drain after the close request clears gSeen.
  std::vector<Seen> seen = gSeen;
  // Minimising gives the size message first and then the loss of activation (wParam 0); restoring
  // gives the size first and then the activation (wParam 1). The assertion also guards the
  // indexing below.
  ASSERT_EQ(ids, (std::vector<uint32_t>{plat::kMsgActivateApp, plat::kMsgSize, plat::kMsgActivateApp, plat::kMsgSize,
                                        plat::kMsgActivateApp}));
  EXPECT_EQ(seen[0].wParam, 1u);
  EXPECT_EQ(seen[1].wParam, plat::kSizeMinimised);
  EXPECT_EQ(seen[2].wParam, 0u);
  EXPECT_EQ(seen[3].wParam, plat::kSizeRestored);
  EXPECT_EQ(seen[4].wParam, 1u);
  // Close: the default handling destroys the window.
  plat::headless::RequestClose();
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{plat::kMsgClose, plat::kMsgDestroy}));
  EXPECT_FALSE(plat::IsWindowAlive(window_));
}

TEST_F(Messages, SendCallsTheProcedureAtOnce) {
  Drain();
  // The drain leaves its own record of 2024 behind, which would spoil the count of one.
  gSeen.clear();
  EXPECT_EQ(plat::SendAppMessage(window_, plat::kMsgUser + 1, 0, 0), 77);
  ASSERT_EQ(gSeen.size(), 1u);  // not queued
  plat::Message m;
  EXPECT_FALSE(plat::PeekAppMessage(&m, false));
}

TEST_F(Messages, PeekWithoutRemoveLeavesTheMessage) {
  Drain();
  plat::PostAppMessage(window_, plat::kMsgUser, 1, 0);
  plat::Message m;
  ASSERT_TRUE(plat::PeekAppMessage(&m, false));
  ASSERT_TRUE(plat::PeekAppMessage(&m, false));
  ASSERT_TRUE(plat::PeekAppMessage(&m, true));
  EXPECT_EQ(m.id, plat::kMsgUser);
  EXPECT_FALSE(plat::PeekAppMessage(&m, true));
}

TEST_F(Messages, PostsToADestroyedWindowAreDropped) {
  Drain();
  plat::PostAppMessage(window_, plat::kMsgUser, 1, 0);
  ASSERT_TRUE(plat::DestroyAppWindow(window_));
  EXPECT_FALSE(plat::PostAppMessage(window_, plat::kMsgUser, 2, 0));
  // The procedure would answer 77, so 0 shows that it was not called for the dead window.
  EXPECT_EQ(plat::SendAppMessage(window_, plat::kMsgUser + 1, 0, 0), 0);
  plat::Message m;
  EXPECT_FALSE(plat::PeekAppMessage(&m, true));  // the one queued before went too
  EXPECT_EQ(plat::GetWindowLongValue(window_, 0), 0);
}

TEST_F(Messages, QuitEndsGetWithItsCode) {
  Drain();
  plat::PostAppMessage(window_, plat::kMsgUser, 0, 0);
  plat::PostQuitMessage(3);
  plat::Message m;
  EXPECT_TRUE(plat::GetAppMessage(&m));
  EXPECT_EQ(m.id, plat::kMsgUser);
  // The quit waits behind the message posted before it. Get returns false for it but still fills
  // in the message, with the exit code in wParam.
  EXPECT_FALSE(plat::GetAppMessage(&m));
  EXPECT_EQ(m.id, plat::kMsgQuit);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Messages, APostFromAnotherThreadWakesAWaitingLoop) {
  // With the start message still queued, the wait could end at once and the peek would find 2024
  // instead of the post.
  Drain();
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    posted = true;
    plat::PostAppMessage(window_, 0x41E, 0, 0);
  });
  // Woken with the post there to take (how soon is the benchmarks' business).
  plat::WaitAppMessage();
  poster.join();
  EXPECT_TRUE(posted);
  plat::Message m;
  ASSERT_TRUE(plat::PeekAppMessage(&m, true));
  EXPECT_EQ(m.id, 0x41Eu);
}

TEST_F(Messages, WindowLongsHoldTheContext) {
  int value = 0;
  // Setting returns the previous value, which is 0 for a new window.
  EXPECT_EQ(plat::SetWindowLongValue(window_, 0, reinterpret_cast<intptr_t>(&value)), 0);
  EXPECT_EQ(plat::GetWindowLongValue(window_, 0), reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(plat::GetWindowLongValue(window_, 1), 0);                 // only one extra long
  EXPECT_FALSE(plat::RegisterWindowClass(kClass, RecordingProc, 0));  // a class name once
  EXPECT_EQ(plat::CreateAppWindow("no such class", "x", 1, 1), 0u);
}

TEST_F(Messages, MessageBoxesAreRecordedAndAnswered) {
  plat::headless::SetMessageBoxAnswer(plat::MessageBoxResult::Yes);
  EXPECT_EQ(plat::ShowMessageBox(window_, "DirectDraw Init FAILED", "錯誤"), plat::MessageBoxResult::Yes);
  // From another thread the box is shown on the window's thread, while it waits for messages.
  std::atomic<int> result{0};
  std::thread other([&] {
    result = static_cast<int>(plat::ShowMessageBox(window_, "from a thread", "t", plat::MessageBoxStyle::YesNo));
    // Sent only once the box is answered; it gives the waiting GetAppMessage something to return
    // with.
    plat::PostAppMessage(window_, plat::kMsgUser, 0, 0);
  });
  plat::Message m;
  Drain();
  plat::GetAppMessage(&m);  // serves the box while waiting
  // Joining has to follow the wait: the other thread is held in its box until this thread serves
  // it.
  other.join();
  EXPECT_EQ(result.load(), static_cast<int>(plat::MessageBoxResult::Yes));
  auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "DirectDraw Init FAILED");
  EXPECT_EQ(boxes[0].caption, "錯誤");
  EXPECT_EQ(boxes[1].text, "from a thread");
  EXPECT_EQ(boxes[1].style, plat::MessageBoxStyle::YesNo);
}

TEST_F(Messages, JoysticksAreScripted) {
  plat::JoystickCaps caps;
  plat::JoystickPosition pos;
  EXPECT_FALSE(plat::JoystickGetCaps(0, &caps));
  plat::headless::SetJoystick(1, true, {0, 65535, 0, 65535, 2}, {100, 32767, 2});
  EXPECT_FALSE(plat::JoystickGetCaps(0, &caps));
  ASSERT_TRUE(plat::JoystickGetCaps(1, &caps));
  EXPECT_EQ(caps.xMax, 65535u);
  ASSERT_TRUE(plat::JoystickGetPosition(1, &pos));
  EXPECT_EQ(pos.x, 100u);
  EXPECT_EQ(pos.buttons, 2u);
  // The joystick stays set up, but asking for its capabilities now fails.
  plat::headless::SetJoystickCapsFail(1, true);
  EXPECT_FALSE(plat::JoystickGetCaps(1, &caps));
  EXPECT_FALSE(plat::JoystickGetCaps(2, &caps));
}

// A 2 x 2 icon, 32 bits a pixel without the file header, stored bottom row first.
std::vector<uint8_t> Icon32(int32_t height) {
  // A 40-byte bitmap header, then four pixels of four bytes in the order blue, green, red, alpha:
  // 56 bytes in all. A negative height marks the rows as stored top first.
  std::vector<uint8_t> b(40, 0);
  auto put32 = [&](size_t at, uint32_t v) { plat::PutLe32(&b[at], v); };
  put32(0, 40);
  put32(4, 2);
  put32(8, static_cast<uint32_t>(height));
  b[12] = 1;
  b[14] = 32;
  for (uint8_t blue : {1, 2, 3, 4}) b.insert(b.end(), {blue, 0x20, 0x30, 0x00});
  return b;
}

TEST_F(Messages, DesktopWindowCallsReachTheBackend) {
  EXPECT_FALSE(plat::MakeFixedDesktopWindow(window_, 0, 200));
  EXPECT_EQ(plat::headless::DesktopWindow(window_).fixedWidth, 0);
  ASSERT_TRUE(plat::MakeFixedDesktopWindow(window_, 320, 200));
  const std::vector<uint8_t> bottomUp = Icon32(2);
  ASSERT_TRUE(plat::SetDesktopWindowIcon(window_, bottomUp.data(), bottomUp.size()));
  auto d = plat::headless::DesktopWindow(window_);
  EXPECT_EQ(d.fixedWidth, 320);
  EXPECT_EQ(d.fixedHeight, 200);
  EXPECT_EQ(d.iconWidth, 2);
  EXPECT_EQ(d.iconHeight, 2);
  // Plain 32-bit data is opaque; the last stored row is the top one.
  EXPECT_EQ(d.icon, (std::vector<uint32_t>{0xFF302003u, 0xFF302004u, 0xFF302001u, 0xFF302002u}));
  const std::vector<uint8_t> topDown = Icon32(-2);
  ASSERT_TRUE(plat::SetDesktopWindowIcon(window_, topDown.data(), topDown.size()));
  EXPECT_EQ(plat::headless::DesktopWindow(window_).icon[0], 0xFF302001u);
  // Damaged data leaves the icon as it was.
  EXPECT_FALSE(plat::SetDesktopWindowIcon(window_, topDown.data(), topDown.size() - 1));
  EXPECT_EQ(plat::headless::DesktopWindow(window_).icon[0], 0xFF302001u);
  plat::DestroyAppWindow(window_);
  EXPECT_EQ(plat::headless::DesktopWindow(window_).iconWidth, 0);
  EXPECT_FALSE(plat::MakeFixedDesktopWindow(window_, 320, 200));
}

TEST(Instance, ASecondProcessFindsTheLiveWindowClass) {
  const char* cls = "zavo instance test";
  EXPECT_FALSE(plat::FindLiveWindowClass(cls, false));
  // The child reports on ready and waits on done. It is released by a byte rather than by a close,
  // because it holds a copy of done's write end itself and would see no end of file.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other process: a window of the class, alive until told to go.
    plat::headless::Reset();
    plat::RegisterWindowClass(cls, plat::DefaultWindowProc, 0);
    plat::WindowHandle w = plat::CreateAppWindow(cls, "other", 640, 480);
    // A failure is reported too, so the parent's read returns either way.
    char b = w != 0 ? 'r' : 'f';
    (void)!write(ready[1], &b, 1);
    (void)!read(done[0], &b, 1);
    // Leaves without running the test framework's exit work or flushing output buffers copied from
    // the parent.
    _exit(0);
  }
  char b = 0;
  ASSERT_EQ(read(ready[0], &b, 1), 1);
  ASSERT_EQ(b, 'r');
  EXPECT_TRUE(plat::FindLiveWindowClass(cls, false));
  EXPECT_TRUE(plat::FindLiveWindowClass(cls, true));
  EXPECT_FALSE(plat::FindLiveWindowClass("zavo another class", false));
  (void)!write(done[1], &b, 1);
  int status = 0;
  // The child must be gone before the last lookup, as its window lives until the process ends.
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  // Gone with its process: nothing left behind.
  EXPECT_FALSE(plat::FindLiveWindowClass(cls, false));
}

}  // namespace
