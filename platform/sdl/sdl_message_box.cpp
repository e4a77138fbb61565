// The SDL backend's own modal message box. SDL's system box needs the X core fonts, which a
// current desktop may not have, and cannot draw Chinese or Japanese at all; this one is a small
// window of its own, with the text laid out and drawn through the platform's text path, so it
// shows whatever the program's texts are in.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display_internal.h"
#include "platform/gdi.h"
#include "platform/line_rules.h"
#include "sdl_internal.h"

namespace plat::sdl {
namespace {

enum : uint8_t { kFace = 0, kBlack = 1, kWhite = 2, kShadow = 3 };
constexpr SDL_Color kColours[] = {{192, 192, 192, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};

constexpr int kPixelHeight = 16;
constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 440;
constexpr int kMinButtonWidth = 80;
constexpr int kButtonGap = 8;

// One code point and the bytes it takes; a byte that starts no valid sequence stands alone.
struct CodePoint {
  uint32_t cp = 0;
  size_t size = 1;
};

CodePoint DecodeAt(std::string_view s, size_t at) {
  const auto c = static_cast<uint8_t>(s[at]);
  size_t extra = 0;
  uint32_t cp = c;
  if (c >= 0xC0 && c < 0xE0) {
    extra = 1, cp = c & 0x1F;
  } else if (c >= 0xE0 && c < 0xF0) {
    extra = 2, cp = c & 0x0F;
  } else if (c >= 0xF0 && c < 0xF8) {
    extra = 3, cp = c & 0x07;
  } else if (c >= 0x80) {
    return {0xFFFD, 1};
  }
  if (at + extra >= s.size()) return {0xFFFD, 1};  // cut short
  for (size_t k = 1; k <= extra; ++k) {
    const auto d = static_cast<uint8_t>(s[at + k]);
    if ((d & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (d & 0x3F);
  }
  return {cp, extra + 1};
}

bool HasKana(std::string_view s) {
  for (size_t at = 0; at < s.size();) {
    const CodePoint c = DecodeAt(s, at);
    if ((c.cp >= 0x3040 && c.cp <= 0x30FF) || (c.cp >= 0xFF66 && c.cp <= 0xFF9F)) return true;
    at += c.size;
  }
  return false;
}

struct Token {
  std::string text;
  bool space = false;
  int width = 0;
};

int Width(std::string_view s, const TextStyle& style) {
  TextExtent e;
  return GdiMeasureText(s, style, &e) ? e.width : 0;
}

// A paragraph as the pieces a line may break between: words of Latin text, single CJK
// characters (with the punctuation that may not start or end a line kept on them), spaces.
std::vector<Token> Tokenise(std::string_view para, const TextStyle& style) {
  std::vector<Token> out;
  bool glueNext = false;  // the last token was an opening bracket
  bool inWord = false;
  for (size_t at = 0; at < para.size();) {
    const CodePoint c = DecodeAt(para, at);
    const std::string_view bytes = para.substr(at, c.size);
    at += c.size;
    if (c.cp == ' ' || c.cp == '\t') {
      out.push_back({" ", true});
      inWord = glueNext = false;
      continue;
    }
    const bool wide = c.cp >= 0x2E80;
    if (!out.empty() && !out.back().space &&
        (glueNext || NoLineStart(static_cast<char32_t>(c.cp)) || (inWord && !wide))) {
      out.back().text += bytes;
    } else {
      out.push_back({std::string(bytes), false});
    }
    inWord = !wide;
    glueNext = NoLineEnd(static_cast<char32_t>(c.cp));
  }
  std::vector<Token> split;
  for (Token& t : out) {
    t.width = Width(t.space ? " " : t.text, style);
    if (t.space || t.width <= kMaxTextWidth) {
      split.push_back(std::move(t));
      continue;
    }
    // Longer than a line (a long path): broken between any two characters.
    for (size_t at = 0; at < t.text.size();) {
      const size_t n = DecodeAt(t.text, at).size;
      Token piece{t.text.substr(at, n), false};
      piece.width = Width(piece.text, style);
      split.push_back(std::move(piece));
      at += n;
    }
  }
  return split;
}

std::vector<std::string> WrapText(std::string_view text, const TextStyle& style) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    std::string line;
    int lineWidth = 0, spaces = 0, spaceWidth = 0;  // trailing spaces, kept only if a word follows
    bool any = false;
    for (const Token& t : Tokenise(para, style)) {
      if (t.space) {
        if (any) ++spaces, spaceWidth += t.width;
        continue;
      }
      if (any && lineWidth + spaceWidth + t.width > kMaxTextWidth) {
        lines.push_back(line);
        line.clear();
        lineWidth = spaces = spaceWidth = 0;
        any = false;
      }
      line.append(static_cast<size_t>(spaces), ' ');
      line += t.text;
      lineWidth += spaceWidth + t.width;
      spaces = spaceWidth = 0;
      any = true;
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

struct Button {
  MessageBoxResult result;
  const char* label;
  SDL_Rect rect{};
};

// An 8-bit picture of the box that the platform's text path draws into, as it draws into a
// display's surfaces: a surface of its own with a four-colour palette.
class Canvas {
 public:
  Canvas(int width, int height) {
    core_->primary = &surface_;
    surface_.core = core_;
    surface_.width = width;
    surface_.height = height;
    surface_.isPrimary = true;
    surface_.palette = &palette_;
    surface_.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kFace);
    palette_.core = core_;
    for (size_t i = 0; i < std::size(kColours); ++i)
      palette_.entries[i] = {kColours[i].r, kColours[i].g, kColours[i].b, 0};
  }
  ~Canvas() { core_->primary = nullptr; }
  Surface* surface() { return &surface_; }
  int width() const { return surface_.width; }
  int height() const { return surface_.height; }
  void Fill(int x, int y, int w, int h, uint8_t index) {
    for (int j = std::max(y, 0); j < std::min(y + h, height()); ++j) {
      for (int i = std::max(x, 0); i < std::min(x + w, width()); ++i) {
        surface_.pixels[static_cast<size_t>(j) * static_cast<size_t>(width()) + static_cast<size_t>(i)] = index;
      }
    }
  }
  void Dot(int x, int y, uint8_t index) { Fill(x, y, 1, 1, index); }

 private:
  std::shared_ptr<detail::DisplayCore> core_ = std::make_shared<detail::DisplayCore>();
  Surface surface_;
  Palette palette_;
};

class Box {
 public:
  Box(const char* text, const char* caption, MessageBoxStyle style) {
    // The language of the buttons and of the font fallback: the launcher's texts and captions
    // carry kana; the game's and the music library's are Chinese or plain ASCII.
    const bool japanese = HasKana(text) || HasKana(caption);
    textStyle_.language = japanese ? "ja" : "zh-tw";
    textStyle_.pixelHeight = kPixelHeight;
    textStyle_.textColour = MakeColourRef(0, 0, 0);
    textStyle_.opaque = false;
    switch (style) {
      case MessageBoxStyle::Ok:
        buttons_ = {{MessageBoxResult::Ok, japanese ? "OK" : "確定"}};
        escape_ = MessageBoxResult::Ok;
        break;
      case MessageBoxStyle::OkCancel:
        buttons_ = {{MessageBoxResult::Ok, japanese ? "OK" : "確定"},
                    {MessageBoxResult::Cancel, japanese ? "キャンセル" : "取消"}};
        escape_ = MessageBoxResult::Cancel;
        break;
      case MessageBoxStyle::YesNo:
        buttons_ = {{MessageBoxResult::Yes, japanese ? "はい" : "是"},
                    {MessageBoxResult::No, japanese ? "いいえ" : "否"}};
        escape_ = MessageBoxResult::No;
        break;
    }
    text_ = text;
  }

  MessageBoxResult escape() const { return escape_; }

  // The size and places of everything; false when no font can be had.
  bool Layout(int* width, int* height) {
    TextExtent cell;
    if (!GdiMeasureText("M", textStyle_, &cell) || cell.height <= 0) return false;
    lineHeight_ = cell.height + 2;
    lines_ = WrapText(text_, textStyle_);
    int textWidth = 0;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, Width(line, textStyle_));
    const int buttonHeight = cell.height + 10;
    int buttonWidth = kMinButtonWidth;
    for (const Button& b : buttons_) buttonWidth = std::max(buttonWidth, Width(b.label, textStyle_) + 24);
    const int count = static_cast<int>(buttons_.size());
    const int buttonsWidth = count * buttonWidth + (count - 1) * kButtonGap;
    const int w = std::max({textWidth, buttonsWidth, 200}) + 2 * kMargin;
    const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
    const int buttonTop = kMargin + textHeight + kMargin;
    for (int i = 0; i < count; ++i) {
      buttons_[static_cast<size_t>(i)].rect = {(w - buttonsWidth) / 2 + i * (buttonWidth + kButtonGap), buttonTop,
                                               buttonWidth, buttonHeight};
    }
    *width = w;
    *height = buttonTop + buttonHeight + kMargin - 4;
    return true;
  }

  void Draw(Canvas* c) const {
    c->Fill(0, 0, c->width(), c->height(), kFace);
    for (size_t i = 0; i < lines_.size(); ++i) {
      GdiDrawText(c->surface(), kMargin, kMargin + static_cast<int>(i) * lineHeight_ + 1, lines_[i], textStyle_);
    }
    for (size_t i = 0; i < buttons_.size(); ++i) DrawButton(c, buttons_[i], static_cast<int>(i));
  }

  int ButtonAt(int x, int y) const {
    const SDL_Point p{x, y};
    for (size_t i = 0; i < buttons_.size(); ++i) {
      if (SDL_PointInRect(&p, &buttons_[i].rect) == SDL_TRUE) return static_cast<int>(i);
    }
    return -1;
  }
  int count() const { return static_cast<int>(buttons_.size()); }
  MessageBoxResult ResultOf(int i) const { return buttons_[static_cast<size_t>(i)].result; }

  int focus = 0;
  int pressed = -1;  // the button the mouse went down on, while it stays down over it

 private:
  void DrawButton(Canvas* c, const Button& b, int index) const {
    const SDL_Rect& r = b.rect;
    int x = r.x, y = r.y, w = r.w, h = r.h;
    c->Fill(x, y, w, h, kFace);
    if (index == focus) {
      // The focused button wears a black frame outside its bevel.
      c->Fill(x, y, w, 1, kBlack), c->Fill(x, y + h - 1, w, 1, kBlack);
      c->Fill(x, y, 1, h, kBlack), c->Fill(x + w - 1, y, 1, h, kBlack);
      x += 1, y += 1, w -= 2, h -= 2;
    }
    const bool down = index == pressed;
    if (down) {
      c->Fill(x, y, w, 1, kShadow), c->Fill(x, y + h - 1, w, 1, kShadow);
      c->Fill(x, y, 1, h, kShadow), c->Fill(x + w - 1, y, 1, h, kShadow);
    } else {
      c->Fill(x, y, w, 1, kWhite), c->Fill(x, y, 1, h, kWhite);
      c->Fill(x, y + h - 1, w, 1, kBlack), c->Fill(x + w - 1, y, 1, h, kBlack);
      c->Fill(x + 1, y + h - 2, w - 2, 1, kShadow), c->Fill(x + w - 2, y + 1, 1, h - 2, kShadow);
    }
    TextExtent e;
    GdiMeasureText(b.label, textStyle_, &e);
    const int shift = down ? 1 : 0;
    const int tx = x + (w - e.width) / 2 + shift, ty = y + (h - e.height) / 2 + shift;
    GdiDrawText(c->surface(), tx, ty, b.label, textStyle_);
    if (index == focus) {
      // A dotted rectangle round the label, as a focused button shows it.
      const int fx = x + 3, fy = y + 3, fw = w - 6, fh = h - 6;
      for (int i = 0; i < fw; i += 2) c->Dot(fx + i, fy, kBlack), c->Dot(fx + i, fy + fh - 1, kBlack);
      for (int j = 0; j < fh; j += 2) c->Dot(fx, fy + j, kBlack), c->Dot(fx + fw - 1, fy + j, kBlack);
    }
  }

  std::string text_;
  TextStyle textStyle_;
  std::vector<Button> buttons_;
  MessageBoxResult escape_ = MessageBoxResult::Ok;
  std::vector<std::string> lines_;
  int lineHeight_ = 18;
};

bool Present(SDL_Window* window, Canvas* canvas) {
  // The window's own pixels (shared memory under X): a GL texture behind them would load a
  // whole driver for a few hundred pixels of text.
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  const std::string before = hint != nullptr ? hint : "";
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(window);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, hint != nullptr ? before.c_str() : nullptr);
  if (target == nullptr) return false;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      canvas->surface()->pixels.data(), canvas->width(), canvas->height(), 8, canvas->width(), SDL_PIXELFORMAT_INDEX8);
  if (picture == nullptr) return false;
  SDL_SetPaletteColors(picture->format->palette, kColours, 0, static_cast<int>(std::size(kColours)));
  const bool ok = SDL_BlitSurface(picture, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window) == 0;
  SDL_FreeSurface(picture);
  return ok;
}

}  // namespace

bool RunMessageBox(SDL_Window* owner, bool ownerLeftFullScreen, const char* text, const char* caption,
                   MessageBoxStyle style, const std::function<bool(const SDL_Event&)>& other,
                   MessageBoxResult* answer) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  Box box(text, caption, style);
  int width = 0, height = 0;
  if (!box.Layout(&width, &height)) return false;
  Canvas canvas(width, height);

  // Centred on the owner, or on the screen.
  int x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0)), y = x;
  if (owner != nullptr && ownerLeftFullScreen) {
    // It is on its way back to its window, centred on its display, and not there yet.
    const int display = std::max(SDL_GetWindowDisplayIndex(owner), 0);
    x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  } else if (owner != nullptr) {
    int ox = 0, oy = 0, ow = 0, oh = 0;
    SDL_GetWindowPosition(owner, &ox, &oy);
    SDL_GetWindowSize(owner, &ow, &oh);
    x = ox + (ow - width) / 2;
    y = oy + (oh - height) / 2;
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(owner);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      x = std::clamp(x, bounds.x, std::max(bounds.x, bounds.x + bounds.w - width));
      y = std::clamp(y, bounds.y, std::max(bounds.y, bounds.y + bounds.h - height));
    }
  }
  SDL_Window* window = SDL_CreateWindow(caption, x, y, width, height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  box.Draw(&canvas);
  if (!Present(window, &canvas)) {
    SDL_DestroyWindow(window);
    return false;
  }
  if (owner != nullptr) SDL_SetWindowModalFor(window, owner);
  const int pointer = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);  // the game may have hidden it over its own window
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  // Without a window manager (a bare X server) nobody hands out the focus: take it.
  SDL_SetWindowInputFocus(window);
  const Uint32 id = SDL_GetWindowID(window);

  bool done = false;
  MessageBoxResult result = box.escape();
  auto finish = [&](MessageBoxResult r) {
    result = r;
    done = true;
  };
  while (!done) {
    SDL_Event e;
    // Polled, not waited for: a wait makes SDL wake this window through the X server from
    // other threads, and a wake-up still on its way when the box is destroyed comes back as an
    // X error that ends the program.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) break;  // the event system is gone: the escape answer
    if (SDL_PollEvent(&e) == 0) {
      SDL_Delay(10);
      continue;
    }
    bool redraw = false;
    switch (e.type) {
      case SDL_KEYDOWN: {
        // Keys count from whichever of our windows has the focus: the owner takes none.
        if (e.key.repeat != 0) break;
        switch (e.key.keysym.scancode) {
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER: finish(box.ResultOf(0)); break;
          case SDL_SCANCODE_ESCAPE: finish(box.escape()); break;
          case SDL_SCANCODE_SPACE: finish(box.ResultOf(box.focus)); break;
          case SDL_SCANCODE_LEFT:
            box.focus = (box.focus + box.count() - 1) % box.count();
            redraw = true;
            break;
          case SDL_SCANCODE_RIGHT:
            box.focus = (box.focus + 1) % box.count();
            redraw = true;
            break;
          case SDL_SCANCODE_TAB:
            box.focus = (box.focus + ((e.key.keysym.mod & KMOD_SHIFT) != 0 ? box.count() - 1 : 1)) % box.count();
            redraw = true;
            break;
          default: break;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT) {
          const int at = box.ButtonAt(e.button.x, e.button.y);
          if (at >= 0) {
            box.focus = box.pressed = at;
            redraw = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && box.pressed >= 0) {
          const int was = box.pressed;
          box.pressed = -1;
          redraw = true;
          if (e.button.windowID == id && box.ButtonAt(e.button.x, e.button.y) == was) finish(box.ResultOf(was));
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == id) {
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) finish(box.escape());
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) redraw = true;
        } else if (other(e)) {
          finish(box.escape());
        }
        break;
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
      case SDL_TEXTEDITING:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL: break;
      default:
        if (other(e)) finish(box.escape());
        break;
    }
    if (redraw && !done) {
      box.Draw(&canvas);
      Present(window, &canvas);
    }
  }
  SDL_DestroyWindow(window);
  SDL_ShowCursor(pointer);
  if (owner != nullptr && (SDL_GetWindowFlags(owner) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0) {
    SDL_RaiseWindow(owner);
    SDL_SetWindowInputFocus(owner);
  }
  *answer = result;
  return true;
}

}  // namespace plat::sdl
