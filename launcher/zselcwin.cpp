// ZSELCWIN: the main window and its five push buttons.
//
// The buttons are drawn on the window's own 8-bit surface in the look of the desktop of the
// day (a raised grey face that sinks while held, a dotted focus frame) and driven from the
// window procedure: a press and a release over the same button is a click, as is the space
// bar or Return on the button with the focus; Tab and the arrow keys move the focus.
#include <cstdio>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/log.h"
#include "zavosel.h"

namespace {

// One row of the fixed layout. Only the id, top edge and caption differ between buttons; left
// edge, width and height are shared constants, joined with the row in AppZAVOCreateCmdWnd.
struct ButtonPlan {
  int32_t id;
  int32_t y;
  const char* caption;
};

// The row's position is the button index kept in itHotBtn, itPushBtn, itKeyBtn and itFocusBtn, and
// also the Tab order; the id only travels in the command message. Rows start 30 pixels apart and
// are 25 high, so 5 pixels between neighbours belong to no button.
constexpr ButtonPlan kButtons[kCmdButtonCount] = {
    {kCmdStartWin95, 330, "ざぼざぼ（Win95専用）を起動"},
    {kCmdStartWin31, 360, "ざぼざぼ（Win3.1／95）を起動"},
    {kCmdInstallWin95, 390, "ざぼざぼ（Win95専用）をインストール"},
    {kCmdInstallWin31, 420, "ざぼざぼ（Win3.1／95）をインストール"},
    {kCmdClose, 450, "終  了"},
};
constexpr int32_t kButtonX = 15;
constexpr int32_t kButtonWidth = 360;
constexpr int32_t kButtonHeight = 25;

// The captions' face: a Japanese gothic as the desktop used on its buttons, at its 12 pixels.
constexpr const char* kCaptionFace = "IPAGothic";
constexpr int kCaptionPixels = 12;

// On failure the parts already made stay in the record; the caller releases them through
// AppZAVODestroyMainDevice.
bool CreateDevice(_SelecterInfo* info) {
  info->spDisplay = plat::CreateDisplay();
  if (info->spDisplay == nullptr) return false;
  if (plat::SetDisplayOwner(info->spDisplay, info->hwdKTMain) != plat::DisplayResult::Ok) return false;
  if (plat::SetWindowDisplayMode(info->spDisplay, kClientWidth, kClientHeight) != plat::DisplayResult::Ok) return false;
  info->spPrimary = plat::CreatePrimarySurface(info->spDisplay, 1, false);
  if (info->spPrimary == nullptr) return false;
  info->spBack = plat::GetBackBuffer(info->spPrimary);
  return info->spBack != nullptr;
}

void HLine(plat::Surface* s, int32_t x0, int32_t x1, int32_t y, uint8_t index) {
  const plat::Rect r{x0, y, x1, y + 1};
  plat::FillRect(s, &r, index);
}

void VLine(plat::Surface* s, int32_t x, int32_t y0, int32_t y1, uint8_t index) {
  const plat::Rect r{x, y0, x + 1, y1};
  plat::FillRect(s, &r, index);
}

// A frame one pixel wide: top and left in one colour, bottom and right in another.
void Frame(plat::Surface* s, const plat::Rect& r, uint8_t topLeft, uint8_t bottomRight) {
  // Top and left stop one pixel short, so the top-right and bottom-left corners take the
  // bottomRight colour. For {0, 0, 10, 5} the top line covers x 0 to 8 and the right line takes x
  // 9.
  HLine(s, r.left, r.right - 1, r.top, topLeft);
  VLine(s, r.left, r.top, r.bottom - 1, topLeft);
  HLine(s, r.left, r.right, r.bottom - 1, bottomRight);
  VLine(s, r.right - 1, r.top, r.bottom, bottomRight);
}

plat::Rect Inset(const plat::Rect& r, int32_t by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Writes pixels straight into the locked surface, so each dot is checked against its bounds, and
// rows are stepped by pitch, which may exceed the width. If the lock fails the frame is left out.
void DottedFrame(plat::Surface* s, const plat::Rect& r, uint8_t index) {
  plat::SurfaceLock lock;
  if (plat::LockSurface(s, &lock) != plat::DisplayResult::Ok) return;
  auto dot = [&](int32_t x, int32_t y) {
    // Parity is taken from surface coordinates, so the dots alternate evenly round the corners.
    // The first button's frame starts at (19, 334): the sum 353 is odd and stays empty, while (20,
    // 334) gets a dot.
    if (x >= 0 && y >= 0 && x < lock.width && y < lock.height && ((x + y) & 1) == 0) {
      lock.pixels[static_cast<size_t>(y) * static_cast<size_t>(lock.pitch) + static_cast<size_t>(x)] = index;
    }
  };
  for (int32_t x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int32_t y = r.top; y < r.bottom; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
  plat::UnlockSurface(s);
}

// The command is posted, not called, so callers may still use info after this returns, even for
// the close button, whose command ends with the record deleted.
void Click(_SelecterInfo* info, int32_t index) {
  // The button looks released before the command runs (the paint is queued first).
  SelInvalidate(info);
  plat::PostAppMessage(info->hwdKTMain, plat::kMsgCommand, static_cast<uintptr_t>(info->hwdCmdBtn[index].itId), 0);
}

void SetFocus(_SelecterInfo* info, int32_t index) {
  if (info->itFocusBtn == index) return;
  info->itFocusBtn = index;
  // A space press still held belongs to the button losing the focus; dropping it here means the
  // later key release clicks nothing.
  info->itKeyBtn = -1;
  SelInvalidate(info);
}

void MoveFocus(_SelecterInfo* info, int32_t step) {
  int32_t next = 0;
  if (info->itFocusBtn < 0) {
    next = step > 0 ? 0 : kCmdButtonCount - 1;
  } else {
    // Adding the count first keeps the remainder from going negative: from button 0, a step of -1
    // gives (0 - 1 + 5) % 5 = 4, the last button.
    next = (info->itFocusBtn + step + kCmdButtonCount) % kCmdButtonCount;
  }
  SetFocus(info, next);
}

// Records where the pointer is and asks for a paint only when the look changes. The press and
// release handlers read this stored position, not their own lParam.
void PointerAt(_SelecterInfo* info, int32_t x, int32_t y, bool inside) {
  const int32_t hot = inside ? CmdButtonAt(info, x, y) : -1;
  const bool heldWasIn = info->itPushBtn >= 0 && info->itHotBtn == info->itPushBtn;
  const bool heldIsIn = info->itPushBtn >= 0 && hot == info->itPushBtn;
  info->itPointerX = x;
  info->itPointerY = y;
  info->blPointerIn = inside;
  if (hot != info->itHotBtn || heldWasIn != heldIsIn) SelInvalidate(info);
  info->itHotBtn = hot;
}

}  // namespace

// Returns 1 with window and device held by the record, or 0 with the record left for AppZAVOInit
// to delete. g_sel_exit_code tells the two kinds of 0 apart: it stays 0 when another program is
// already open and is 1 after a failure.
int32_t AppZAVOCreateMainWnd(_SelecterInfo* info) {
  // Beside the game (or another program of the family) the launcher does not open at all.
  for (const char* name : g_game_class_names) {
    if (name != nullptr && plat::FindLiveWindowClass(name, false)) return 0;
  }
  // Another launcher: that one comes to the front (restored when minimised), this one goes.
  if (!plat::ClaimWindowClass(szAppName, true)) return 0;
  g_sel_exit_code = 1;  // from here, not opening is a failure
  // Fails only when the class is registered already in this process, which is as good.
  plat::RegisterWindowClass(szAppName, AppZAVOSelecterWndProc, 1);
  const plat::WindowHandle window = plat::CreateAppWindow(szAppName, kLauncherTitle, kClientWidth, kClientHeight);
  if (window == 0) {
    plat::LogLine("the window cannot be opened");
    return 0;
  }
  info->hwdKTMain = window;
  // kMsgBindRecord reads this slot later, from the message loop, to set spMainInfo; until then
  // RecordOf finds the record here.
  plat::SetWindowLongValue(window, 0, reinterpret_cast<intptr_t>(info));
  plat::MakeFixedDesktopWindow(window, kClientWidth, kClientHeight);
  if (info->hisKTMain != nullptr && info->hisKTMain->find_resource != nullptr) {
    const plat::ResourceData icon = info->hisKTMain->find_resource("ICON", kIconId);
    if (icon) plat::SetDesktopWindowIcon(window, icon.data, icon.size);
  }
  if (!CreateDevice(info)) {
    plat::LogLine("the window cannot be drawn on this display");
    // Emptied before the window is destroyed, or the kMsgDestroy handler would find the record and
    // delete it, and AppZAVOInit would then delete it again.
    plat::SetWindowLongValue(window, 0, 0);
    AppZAVODestroyMainDevice(info);
    plat::DestroyAppWindow(window);
    info->hwdKTMain = 0;
    return 0;
  }
  g_sel_exit_code = 0;
  return 1;
}

// The pointers are nulled as well as released, because AppZAVOMsgPaint takes a null spBack as the
// sign that there is nothing to draw on.
void AppZAVODestroyMainDevice(_SelecterInfo* info) {
  plat::ReleaseSurface(info->spPrimary);  // takes its back buffer along
  info->spPrimary = nullptr;
  info->spBack = nullptr;
  plat::ReleaseDisplay(info->spDisplay);
  info->spDisplay = nullptr;
}

int32_t AppZAVOCreateCmdWnd(_SelecterInfo* info) {
  for (int i = 0; i < kCmdButtonCount; ++i) {
    _CmdButton& b = info->hwdCmdBtn[i];
    b.blPresent = true;
    b.itId = kButtons[i].id;
    b.rcArea = {kButtonX, kButtons[i].y, kButtonX + kButtonWidth, kButtons[i].y + kButtonHeight};
    b.szCaption = kButtons[i].caption;
  }
  // -1 means no button, since 0 is a real index.
  info->itHotBtn = info->itPushBtn = info->itKeyBtn = info->itFocusBtn = -1;
  return 1;
}

// Right and bottom edges are exclusive: the first button takes y 330 to 354, and y 355 gives -1.
int32_t CmdButtonAt(const _SelecterInfo* info, int32_t x, int32_t y) {
  for (int i = 0; i < kCmdButtonCount; ++i) {
    const _CmdButton& b = info->hwdCmdBtn[i];
    if (b.blPresent && x >= b.rcArea.left && x < b.rcArea.right && y >= b.rcArea.top && y < b.rcArea.bottom) return i;
  }
  return -1;
}

// Works only inside AppZAVOMsgPaint, which sets hdcKTMain for the length of one paint; at other
// times it is null and nothing is drawn.
void CmdButtonPaint(_SelecterInfo* info, int32_t index) {
  const _CmdButton& b = info->hwdCmdBtn[index];
  plat::Surface* s = info->hdcKTMain;
  if (!b.blPresent || s == nullptr) return;
  // The surface holds palette indexes, so colours are looked up on each paint; AppZAVOWinGInit can
  // rebuild the palette in between.
  const uint8_t black = SelColourIndex(info, 0, 0, 0);
  const uint8_t white = SelColourIndex(info, 255, 255, 255);
  const uint8_t face = SelColourIndex(info, 192, 192, 192);
  const uint8_t shadow = SelColourIndex(info, 128, 128, 128);
  // A button held by the mouse rises when the pointer slides off and sinks again when it returns;
  // one held by the space bar stays down wherever the pointer is.
  const bool pushed = (info->itPushBtn == index && info->itHotBtn == index) || info->itKeyBtn == index;
  // While one button is held, the others do not light up under the pointer.
  const bool hot = info->itHotBtn == index && (info->itPushBtn < 0 || info->itPushBtn == index);

  plat::FillRect(s, &b.rcArea, face);
  Frame(s, b.rcArea, black, black);  // the control's own border
  const plat::Rect edge = Inset(b.rcArea, 1);
  if (pushed) {
    Frame(s, edge, shadow, shadow);
  } else {
    Frame(s, edge, white, black);
    Frame(s, Inset(edge, 1), face, shadow);
  }

  plat::TextStyle style;
  style.face = kCaptionFace;
  style.language = "ja";
  style.pixelHeight = kCaptionPixels;
  style.textColour = hot ? plat::MakeColourRef(0, 0, 128) : plat::MakeColourRef(0, 0, 0);
  style.opaque = false;
  plat::TextExtent extent;
  // If the caption cannot be measured, the button is still drawn, without its text.
  if (plat::GdiMeasureText(b.szCaption, style, &extent)) {
    const int32_t w = b.rcArea.right - b.rcArea.left, h = b.rcArea.bottom - b.rcArea.top;
    const int32_t shift = pushed ? 1 : 0;
    // A caption 200 by 12 on the first button lands at x 15 + 80 = 95 and y 330 + 6 = 336, or at
    // 96, 337 while pushed.
    const int32_t x = b.rcArea.left + (w - extent.width) / 2 + shift;
    const int32_t y = b.rcArea.top + (h - extent.height) / 2 + shift;
    plat::GdiDrawText(s, x, y, b.szCaption, style);
  }
  if (info->itFocusBtn == index) DottedFrame(s, Inset(b.rcArea, 4), black);
}

// True means the message was used up; on false the window procedure passes it to the default
// handling.
bool CmdButtonMessage(_SelecterInfo* info, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::kMsgMouseMove: PointerAt(info, plat::PointParamX(lParam), plat::PointParamY(lParam), true); return true;
    // itPushBtn is kept when the pointer leaves, so coming back with the button still held sinks
    // it again.
    case plat::kMsgMouseLeave: PointerAt(info, info->itPointerX, info->itPointerY, false); return true;
    case plat::kMsgLButtonDown: {
      const int32_t at = info->blPointerIn ? CmdButtonAt(info, info->itPointerX, info->itPointerY) : -1;
      if (at < 0) return true;
      info->itPushBtn = at;
      info->itHotBtn = at;
      SetFocus(info, at);
      // Needed besides SetFocus, which returns without a paint when the button already has the
      // focus.
      SelInvalidate(info);
      return true;
    }
    case plat::kMsgLButtonUp: {
      const int32_t held = info->itPushBtn;
      if (held < 0) return true;
      info->itPushBtn = -1;
      SelInvalidate(info);
      // Letting go anywhere but on the held button cancels the click.
      if (info->blPointerIn && CmdButtonAt(info, info->itPointerX, info->itPointerY) == held) Click(info, held);
      return true;
    }
    case plat::kMsgKeyDown: {
      const int vk = static_cast<int>(wParam);
      // Bit 30 is set when the key was already down, so holding Return does not start the program
      // again and again.
      const bool repeat = (static_cast<uint32_t>(lParam) & (1u << 30)) != 0;
      if (vk == plat::kVkTab) {
        MoveFocus(info, plat::KeyIsDown(plat::kVkShift) ? -1 : 1);
      } else if (vk == plat::kVkDown || vk == plat::kVkRight) {
        MoveFocus(info, 1);
      } else if (vk == plat::kVkUp || vk == plat::kVkLeft) {
        MoveFocus(info, -1);
      } else if (vk == plat::kVkSpace && info->itFocusBtn >= 0 && !repeat) {
        // Space only sinks the button here and clicks on release, whereas Return clicks at once.
        info->itKeyBtn = info->itFocusBtn;
        SelInvalidate(info);
      } else if (vk == plat::kVkReturn && info->itFocusBtn >= 0 && !repeat) {
        Click(info, info->itFocusBtn);
      } else {
        return false;
      }
      return true;
    }
    case plat::kMsgKeyUp:
      if (static_cast<int>(wParam) == plat::kVkSpace && info->itKeyBtn >= 0) {
        const int32_t held = info->itKeyBtn;
        info->itKeyBtn = -1;
        if (held == info->itFocusBtn) Click(info, held);
        SelInvalidate(info);
        return true;
      }
      return false;
    default: return false;
  }
}
