// The option screen.
#include "options_screen.h"

#include <cstring>

#include "platform/crt.h"
#include "platform/sound.h"

#include "display.h"
#include "fonts.h"
#include "input.h"
#include "scene_machine.h"
#include "settings.h"
#include "sound_control.h"

// Indexed by OptionBlock::bgm_test. The first text is shown on the screen; the second is the file
// name without its ending, except STOP, which names no file.
const BgmTestEntry g_bgm_test_list[kBgmTestEntries] = {
    {"MUSIC STOP", "STOP"},
    {"FINALOP\nOF ZAROREDE", "FINAL"},
    {"THEME\nOF ZAROREDE", "THEME"},
    {"OPENNING\nOF ZAROREDE", "BAROQUE"},
    {"COOKING\nOF ZAROREDE", "COOKING"},
    {"MORNING\nOF ZAROREDE", "MORNING"},
    {"TOY\nOF ZAROREDE", "TOY"},
    {"SORROW\nOF ZAROREDE", "SORROW"},
    {"STICKER\nOF ZAROREDE", "STICKER"},
    {"SUNSET\nOF ZAROREDE", "SUNSET"},
    {"MEMORIES\nOF ZAROREDE", "MEMORIES"},
    {"FELKA\nTHE CAT GIRL", "FELKA"},
    {"WARNING\nOF ZAROREDE", "WARNING"},
    {"KING VARSK\nTHE SORCERER", "VARSK"},
    {"BRAVE\nOF ZAROREDE", "BRAVE"},
    {"ONDO\nOF ZAROREDE", "ONDO"},
    {"VICTORY\nOF ZAROREDE", "VICTORY"},
    {"TITLE", "GG_ZAVO"},
    {"DWERN\nOF ZAROREDE", "DWERN"},
    {"STAGE CLEAR", "STAGE_C"},
};

// IDW_45 to IDW_68: the player's eight voices, then each opponent's greeting.
// clang-format off
const char g_voice_clip_titles[24][24] = {
    "LULU HEI YA",       "LULU KAN ZHAO",        "LULU CAI HONG BO",  "LULU CHAO JI LIAN SUO",
    "LULU AI YA",        "LULU WU WA",           "LULU HAO TONG",     "LULU BU YAO A",
    "HOOT HU HU SHANG KE", "TOBY GUA QING ZHI JIAO", "BOBO MAN MAN LAI", "RICK WO CAI BU HUI SHU",
    "INCH YI ER SAN",    "LILY YI QI WAN BA",    "FELK MIAO ZHUA DAO NI", "FLAP XI XI TIAN HEI LE",
    "ZIGZ JIAN ZHENG QI JI", "KIRI KAN WO DE SU DU", "MOMO KAI FAN LUO", "GRUF A HA SHANG CHUAN",
    "FROS NI HUI DONG JIANG", "CRAB HENG ZHE SHI WO DE", "DRAC WO ZUI QIANG", "VARS ZHONG YU LAI LE",
};
// clang-format on

const char g_stage_select_names[17][14] = {
    "PROF. HOOT", "TOBY",      "BOBO",        "RICKY",    "INCHY",  "LILY",  "FELKA",      "FLAP", "ZIGZAG",
    "KIRI",       "CHEF MOMO", "CAPT. GRUFF", "FROSTINE", "CRABBO", "DRACO", "KING VARSK", "NON",
};

// Working copy of the options. Changes stay here until StoreAndLeave copies the block to
// ctx->options; leaving with Escape skips that copy.
OptionBlock g_option_edit{};
// Values below kStageSelectNone are the stage to start on leaving through the last item;
// kStageSelectNone leads to the main menu instead.
int32_t g_stage_select = kStageSelectNone;
int32_t g_confirm_open = 0;
// 0 is YES and 1 is NO. SceneOptionsInit sets NO, so a reset needs a deliberate move to YES.
int32_t g_confirm_choice = 1;
int32_t g_confirm_choice_prev = 1;
// The screen's clicks, answers, sound test and stage voices all go through this pointer. Sound
// numbers start at 1, while OptionBlock::sound_test starts at 0.
int32_t (*g_options_sound_play)(GameContext* ctx, int32_t n) = SoundTestPlay;

namespace {

constexpr int32_t kItemStageSelect = 8;
constexpr int32_t kItemRanking = 9;
constexpr int32_t kItemStore = 10;
constexpr int32_t kSoundClick = 1;
constexpr int32_t kSoundResetYes = 20;
constexpr int32_t kSoundResetNo = 3;
constexpr int32_t kSoundNoStage = 15;
// Sound number of stage 0's greeting. Number 53 is sound test index 52, which is voice title 52 -
// 44 = 8, the first one after the player's eight.
constexpr int32_t kFirstStageVoice = 53;

// Mouse clicks as this screen reads them.
constexpr int32_t kClickLeft = 13;
constexpr int32_t kClickRight = 14;

const char* const kLabels[9] = {
    "VS.COM LEVEL    :", "PLAY SIDE       :", "KEY ASSIGN      :", "MOUSE CONTROL   :", "BGM             :",
    "SOUND           :", "BGM TEST        :", "SOUND TEST      :", "STAGE SELECT    :",
};
const char* const kComLevels[4] = {"EASY", "NORMAL", "HARD", "HARDEST"};
const char* const kSides[2] = {"LEFT", "RIGHT"};
const char* const kKeyAssign[2] = {"NOT USE 10KEY", "USE 10KEY"};
const char* const kMouse[4] = {"OFF", "TYPE1", "TYPE2", "TYPE3"};
const char* const kOnOff[2] = {"OFF", "ON"};

// Item 8 is the only one that can be hidden; cursor movement, drawing and the mouse test all rely
// on this.
bool ItemShown(int32_t item) { return item != kItemStageSelect || g_option_edit.stage_select_shown == 1; }

// Brings any v into 0..n-1, negative ones too, where % alone would give a negative result:
// Wrap(-1, 4) is (-1 + 4) % 4 = 3, and Wrap(4, 4) is 0.
int32_t Wrap(int32_t v, int32_t n) { return ((v % n) + n) % n; }

// The wrap keeps the index inside the table even if an option word holds a value out of its range.
const char* Pick(const char* const* table, int32_t n, int32_t v) { return table[Wrap(v, n)]; }

void PlayClick(GameContext* ctx) { g_options_sound_play(ctx, kSoundClick); }

// The music hooks may be unset, so each is tested before its call. The file has to be selected
// before the music is started.
void PlayBgmEntry(GameContext* ctx) {
  const BgmTestEntry& e = g_bgm_test_list[Wrap(g_option_edit.bgm_test, kBgmTestEntries)];
  if (std::strcmp(e.stem, "STOP") == 0) {
    if (g_scene_hooks.MusicStop) g_scene_hooks.MusicStop(ctx->music_handle, 1);
    return;
  }
  char file[48];
  plat::FormatText(file, sizeof file, "%s.mid", e.stem);
  if (g_scene_hooks.MusicSelect) g_scene_hooks.MusicSelect(ctx->music_handle, file, 0);
  if (g_scene_hooks.MusicStart) g_scene_hooks.MusicStart(ctx);
}

// Leaves with the edits kept. The next scene is set before the 0 that ends this one, and the
// sounds loaded by SceneOptionsInit are released here as on the Escape path.
int32_t StoreAndLeave(GameContext* ctx) {
  ctx->options = g_option_edit;
  SoundTestFreeAll(ctx);
  if (g_stage_select < kStageSelectNone) {
    ctx->stage = g_stage_select;
    ctx->next_scene = SCENE_STAGE_INTRO;
  } else {
    ctx->next_scene = SCENE_MAIN_MENU;
  }
  return 0;
}

// Left (dir -1) or right (+1) on item; returns whether a value changed.
bool StepValue(int32_t item, int32_t dir) {
  OptionBlock& o = g_option_edit;
  switch (item) {
    case 0: o.com_level = Wrap(o.com_level + dir, 4); return true;
    // With two values, left and right do the same thing, so dir plays no part in the on/off items.
    case 1: o.reverse = o.reverse ? 0 : 1; return true;
    case 2: o.use_10key = o.use_10key ? 0 : 1; return true;
    case 3: o.mouse_control = Wrap(o.mouse_control + dir, 4); return true;
    case 4:
      o.bgm_on = o.bgm_on ? 0 : 1;
      // The SoundFont is read only once music is on; it is on its way before the screen is left.
      if (o.bgm_on) plat::PrepareMusicSynth();
      return true;
    case 5: o.sound_on = o.sound_on ? 0 : 1; return true;
    case 6: o.bgm_test = Wrap(o.bgm_test + dir, kBgmTestEntries); return true;
    case 7: o.sound_test = Wrap(o.sound_test + dir, kSoundTestEntries); return true;
    // The extra position is "no stage": a step right from it gives stage 0, and a step left from
    // stage 0 returns to it.
    case kItemStageSelect: g_stage_select = Wrap(g_stage_select + dir, kStageSelectNone + 1); return true;
    // Ranking and store hold no value. The false result lets SceneOptionsRun treat a left click on
    // them as an action.
    default: return false;
  }
}

}  // namespace

int32_t OptionsValueX(int32_t item) {
  if (item == kItemRanking) return 176;
  if (item == kItemStore) return 160;
  return 336;
}

// Lines are 32 pixels apart, and the two action items sit 16 lower: item 8 is at 288, item 9 at
// 336.
int32_t OptionsValueY(int32_t item) { return 32 * item + 32 + (item >= kItemRanking ? 16 : 0); }

// Returns nullptr for an item that is not to be shown, which callers must skip. Only numbered
// effects are written to buf; such a text lasts until the buffer is used again.
const char* OptionsValueText(int32_t item, char* buf, int32_t size) {
  const OptionBlock& o = g_option_edit;
  switch (item) {
    case 0: return Pick(kComLevels, 4, o.com_level);
    case 1: return Pick(kSides, 2, o.reverse);
    case 2: return Pick(kKeyAssign, 2, o.use_10key);
    case 3: return Pick(kMouse, 4, o.mouse_control);
    case 4: return Pick(kOnOff, 2, o.bgm_on);
    case 5: return Pick(kOnOff, 2, o.sound_on);
    case 6: return g_bgm_test_list[Wrap(o.bgm_test, kBgmTestEntries)].title;
    case 7: {
      const int32_t n = Wrap(o.sound_test, kSoundTestEntries);
      // Indices 0 to 43 read " 1 SE" to "44 SE"; 44 to 67 take the 24 voice titles.
      if (n >= 44) return g_voice_clip_titles[n - 44];
      plat::FormatText(buf, static_cast<size_t>(size), "%2d SE", n + 1);
      return buf;
    }
    case kItemStageSelect:
      if (!ItemShown(item)) return nullptr;
      return g_stage_select_names[Wrap(g_stage_select, kStageSelectNone + 1)];
    case kItemRanking: return "RANKING INITIALIZE";
    case kItemStore: return "START BUTTON TO MENU";
    default: return nullptr;
  }
}

int32_t SceneOptionsInit(GameContext* ctx) {
  ctx->scene_ticks = 0;
  ctx->redraw_static = 1;
  ctx->players[0].gaming = 0;
  ctx->players[1].gaming = 0;
  ctx->menu_cursor = 0;
  // Equal to the cursor, so the first run does not take the starting position for a move and
  // click.
  ctx->menu_cursor_prev = 0;
  SoundTestLoadAll(ctx);
  g_option_edit = ctx->options;
  g_stage_select = kStageSelectNone;
  g_confirm_open = 0;
  g_confirm_choice = 1;
  g_confirm_choice_prev = 1;
  return 1;
}

// Handles input while the OK? box is open. Cancel and Escape close it without touching the
// records; otherwise the choice made by keys or mouse takes effect on decide.
int32_t OptionsConfirmRun(GameContext* ctx) {
  PlayerRecord& p1 = ctx->players[0];
  // A mouse click arrives in menu_command, so it is passed on as the player's decide and takes the
  // same path below.
  if (ctx->menu_command == CMD_DECIDE) p1.command = CMD_DECIDE;
  if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) {
    g_confirm_open = 0;
    return 1;
  }
  switch (p1.command) {
    case CMD_LEFT: g_confirm_choice = 0; break;
    case CMD_RIGHT: g_confirm_choice = 1; break;
    case CMD_DECIDE:
      g_confirm_open = 0;
      if (g_confirm_choice == 0) {
        g_options_sound_play(ctx, kSoundResetYes);
        RecordsSetDefault(ctx);
        // StoreAndLeave copies the whole working block back, so the old puzzle progress would
        // return to ctx->options if it stayed in this copy.
        g_option_edit.best_puzzle = -1;
      } else {
        g_options_sound_play(ctx, kSoundResetNo);
      }
      break;
    default: break;
  }
  // Comparing with the last choice also catches a change made by SceneOptionsMouseHit, and gives
  // one click for each change.
  if (g_confirm_choice != g_confirm_choice_prev) {
    g_confirm_choice_prev = g_confirm_choice;
    PlayClick(ctx);
  }
  return 1;
}

int32_t SceneOptionsRun(GameContext* ctx) {
  // Keeps the count in 0..23, so that the blink row drawn from it, count / 3, stays in 0..7.
  ctx->scene_ticks = (ctx->scene_ticks + 1) % 24;
  InputPollOnePlayer(ctx, 0);
  int32_t c = ctx->players[0].command;
  // The open box takes all input; the list behind it must not move or change.
  if (g_confirm_open == 1) {
    OptionsConfirmRun(ctx);
    return 1;
  }
  // A left click gets its own code because it steps a value forward, while a decide from the keys
  // plays or opens the item. The codes share c with the move commands and so must differ from
  // them.
  if (ctx->menu_command == CMD_DECIDE) c = kClickLeft;
  if (ctx->menu_command == CMD_CANCEL) c = kClickRight;
  if (ctx->menu_command == CMD_ESCAPE) {
    SoundTestFreeAll(ctx);
    ctx->next_scene = SCENE_MAIN_MENU;
    return 0;
  }
  int32_t& cursor = ctx->menu_cursor;
  if (c == CMD_UP) {
    cursor = cursor <= 0 ? kOptionItems - 1 : cursor - 1;
    // One more step is enough to pass the hidden item, as both its neighbours are shown: up from 9
    // goes to 7, and down from 7 goes to 9.
    if (!ItemShown(cursor)) cursor -= 1;
  } else if (c == CMD_DOWN) {
    cursor = cursor >= kOptionItems - 1 ? 0 : cursor + 1;
    if (!ItemShown(cursor)) cursor += 1;
  }
  // SceneOptionsMouseHit moves the cursor too, so the click sound is tied to the changed position
  // and not to a key.
  if (cursor != ctx->menu_cursor_prev) {
    ctx->menu_cursor_prev = cursor;
    PlayClick(ctx);
  }
  const int32_t item = cursor;
  if (c == CMD_LEFT) {
    if (StepValue(item, -1)) PlayClick(ctx);
  } else if (c == CMD_RIGHT || c == kClickLeft) {
    // StepValue makes the change as it is tested. Where it returns false, a left click opens the
    // box or leaves, and a plain right does nothing.
    if (StepValue(item, +1)) {
      PlayClick(ctx);
    } else if (c == kClickLeft && item == kItemRanking) {
      g_confirm_open = 1;
    } else if (c == kClickLeft && item == kItemStore) {
      return StoreAndLeave(ctx);
    }
  } else if (c == CMD_DECIDE || c == kClickRight) {
    switch (item) {
      case 6: PlayBgmEntry(ctx); break;
      case 7: g_options_sound_play(ctx, Wrap(g_option_edit.sound_test, kSoundTestEntries) + 1); break;
      case kItemStageSelect:
        // Only a right click plays the stage's greeting; stage 0 gives 53 and stage 15 gives 68.
        if (c == kClickRight)
          g_options_sound_play(ctx,
                               g_stage_select < kStageSelectNone ? g_stage_select + kFirstStageVoice : kSoundNoStage);
        break;
      case kItemRanking: g_confirm_open = 1; break;
      case kItemStore: return StoreAndLeave(ctx);
      default: break;
    }
  }
  return 1;
}

// Only points: it moves the cursor or the YES/NO choice, and the click itself is acted on in
// SceneOptionsRun or OptionsConfirmRun.
int32_t SceneOptionsMouseHit(GameContext* ctx) {
  if (g_confirm_open == 1) {
    if (InputMouseOverText(ctx, "YES", 16, 16, 264, 288)) {
      g_confirm_choice = 0;
    } else if (InputMouseOverText(ctx, "NO", 16, 16, 328, 288)) {
      g_confirm_choice = 1;
    }
    return 1;
  }
  const int32_t mx = ctx->mouse_pos[0];
  const int32_t my = ctx->mouse_pos[1];
  char buf[32];
  for (int32_t item = 0; item < kOptionItems; ++item) {
    const char* text = OptionsValueText(item, buf, sizeof buf);
    if (text == nullptr) continue;
    const int32_t x = OptionsValueX(item);
    const int32_t y = OptionsValueY(item);
    // Counts 16 pixels a character, so only the value text reacts to the mouse, not the label to
    // its left.
    const int32_t w = 16 * static_cast<int32_t>(std::strlen(text));
    if (mx >= x && mx < x + w && my >= y + 20 && my < y + 36) {
      ctx->menu_cursor = item;
      break;
    }
  }
  return 1;
}

int32_t SceneOptionsDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  // Title and labels do not change during a visit, so they go onto the background surface once,
  // after SceneOptionsInit has set the flag.
  if (ctx->redraw_static == 1) {
    ctx->redraw_static = 0;
    TextDrawColoured(ctx, spSurfBackground, spSurfPicture, 6, 224, 0, "OPTION MODE");
    for (int32_t item = 0; item <= kItemStageSelect; ++item) {
      if (!ItemShown(item)) continue;
      TextDrawColoured(ctx, spSurfBackground, spSurfPicture, 6, 64, 32 * item + 32, kLabels[item]);
    }
  }
  const int32_t blink_row = ctx->scene_ticks / 3;
  char buf[32];
  for (int32_t item = 0; item < kOptionItems; ++item) {
    const char* text = OptionsValueText(item, buf, sizeof buf);
    if (text == nullptr) continue;
    // The item under the cursor runs through colour rows 0 to 7, three ticks each; the others stay
    // on row 0.
    const int32_t row = item == ctx->menu_cursor ? blink_row : 0;
    TextDrawColoured(ctx, spSurfBack, spSurfPicture, row, OptionsValueX(item), OptionsValueY(item), text);
  }
  // Drawn last so that it covers the list. The YES and NO positions must match those tested in
  // SceneOptionsMouseHit.
  if (g_confirm_open == 1) {
    WindowFrameDraw(ctx, spSurfDigits, 7, 4, 248, 240);
    TextDrawColoured(ctx, spSurfBack, spSurfPicture, 0, 296, 256, "OK?");
    TextDrawColoured(ctx, spSurfBack, spSurfPicture, g_confirm_choice == 0 ? blink_row : 0, 264, 288, "YES");
    TextDrawColoured(ctx, spSurfBack, spSurfPicture, g_confirm_choice == 1 ? blink_row : 0, 328, 288, "NO");
  }
  return 1;
}

void ScenesInstallOptions() {
  g_scene_hooks.scenes[SCENE_OPTIONS] =
      SceneRoutines{SceneOptionsInit, SceneOptionsRun, SceneOptionsDraw, SceneOptionsMouseHit};
}
