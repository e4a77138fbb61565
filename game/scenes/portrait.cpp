/*
 * Draws a portrait panel with small animated overlays, the versus result picture and the mascot.
 * Portrait scripts are built once as flat integer lists; PortraitLoadAnims unpacks them into a
 * player's records, and PortraitPanelDraw blits a base picture and then steps and draws one group
 * of those records, so their speed follows the draw calls. The result functions run the same path
 * on player 1's record, with a picture number kept in the context. The mascot instead steps by the
 * clock through lists of frame numbers, and its rectangle and position stay in the puzzle state
 * between steps.
 */
#include "portrait.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"

#include "bitmaps.h"
#include "display.h"
#include "picture_ids.h"
#include "scene_machine.h"
#include "sound_queue.h"

// Row 16 belongs to the picture ResultPortraitChoose takes for a plain loss; it has a rectangle
// but no scripts. Each rectangle must end by x 640, the sheet's right edge, as row 1 does with 500
// + 140.
const int32_t g_defeated_rects[17][4] = {
    {480, 0, 160, 112}, {500, 0, 140, 112}, {352, 0, 160, 112}, {352, 0, 160, 112}, {352, 0, 160, 112},
    {352, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112}, {480, 0, 160, 112}, {400, 0, 160, 112},
    {480, 0, 160, 112}, {480, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112}, {320, 0, 160, 112},
    {352, 0, 160, 112}, {160, 0, 160, 112},
};

namespace {

const int32_t kSeq0[] = {0, 0, -1};
const int32_t kSeq1[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, -1};
const int32_t kSeq2[] = {0, 2, 3, 2, 4, 0, -1};
const int32_t kSeq3[] = {0, 2, 3, 5, 6, 5, 3, 2, 4, 0, -1};
const int32_t kSeq4[] = {2, 3, 5, 6, 6, 5, 3, 0, -1};
const int32_t kSeq5[] = {8, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 8, 0, -1};
const int32_t kSeq6[] = {19, 20, 19, 21, 22, 21, 19, 20, 21, 22, 21, 0, -1};
const int32_t kSeq7[] = {23, 24, 25, 25, 25, 24, 23, 0, -1};
const int32_t kSeq8[] = {26, 27, 28, 28, 28, 29, 29, 29, 28, 28, 28, 29, 29, 29, 28, 28, 28, 29, 29, 29,
                         28, 28, 28, 29, 29, 29, 28, 28, 28, 29, 29, 29, 29, 29, 29, 30, 31, 31, 0,  -1};
const int32_t kSeq9[] = {32, 33, 32, 0, 34, 35, 34, 0, 32, 33, 32, 0, 34, 35, 34, 0, 0, -1};
const int32_t kSeq10[] = {36, 37, 38, 39, 38, 39, 38, 37, 36, 0, 36, 37, 38, 39, 38, 39, 38, 37, 36, 0, -1};
const int32_t kSeq11[] = {2, 40, 41, 42, 43, 42, 41, 42, 42, 43, 42, 41, 44, 2, 0, -1};
const int32_t kSeq12[] = {1, 40, 42, 44, 1, 40, 42, 44, 1, 0, -1};
const int32_t kSeq13[] = {45, 46, 45, 47, 45, 46, 45, 47, 0, -1};
const int32_t kSeq14[] = {48, 49, 48, 50, 48, 49, 48, 50, -1};
const int32_t kSeq15[] = {53, 52, 53, 51, 53, 52, 53, 51, -1};
const int32_t kSeq16[] = {54, 55, 56, 57, 56, 57, 56, 55, 54, 0, 54, 55, 56, 57, 56, 57, 56, 55, 0, -1};
const int32_t kSeq17[] = {58, 59, 58, 59, 0, -1};
const int32_t kSeq18[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 31, 31, 0, -1};

}  // namespace

// The order is the idle playing order, and index 18 is also the versus intro, which
// MascotStepIntro and MascotDraw address by fixed step numbers. Moving or resizing that list means
// changing both.
const int32_t* const g_mascot_sequences[kMascotSequences] = {
    kSeq0,  kSeq1,  kSeq2,  kSeq3,  kSeq4,  kSeq5,  kSeq6,  kSeq7,  kSeq8,  kSeq9,
    kSeq10, kSeq11, kSeq12, kSeq13, kSeq14, kSeq15, kSeq16, kSeq17, kSeq18,
};

namespace {

constexpr uint32_t kMascotStepMs = 200;
uint32_t g_mascot_stamp = 0;

// ---- Portrait scripts ----------------------------------------------------------------------
//
// The overlay cells of every portrait sheet lie in its free band x 160..319: 80x48 patches of
// the face (eyes and mouth), drawn at offset (40, 36) of the panel where they line up with the
// normal portrait under them.
struct Cell {
  int32_t x, y, w, h;
};
constexpr Cell kBlink{160, 0, 80, 48};
constexpr Cell kHappy{240, 0, 80, 48};
constexpr Cell kWorry{160, 48, 80, 48};
constexpr Cell kPanic{240, 48, 80, 48};
constexpr int32_t kFaceX = 40, kFaceY = 36;

constexpr int32_t kScriptWords = 160;
// A script is a run of animations, each a frame count followed by seven words per frame: x, y, w,
// h, offset x, offset y, duration. A count of 0 ends it, so a zeroed slot is a valid empty script.
int32_t g_scripts[kPortraitGroups][16][kScriptWords];
bool g_scripts_built = false;

// Writes one script front to back: Begin, then its frames, then End. It does not check the room
// left; the longest script built here, the double blink, takes 1 + 5 * 7 + 1 = 37 of the 160
// words.
struct ScriptWriter {
  int32_t* out;
  int32_t n = 0;
  int32_t count_at = -1;
  // Reserves the count word and remembers its place, because the number of frames is known only as
  // Frame adds them.
  void Begin() {
    count_at = n;
    out[n++] = 0;
  }
  void Frame(const Cell& c, int32_t ox, int32_t oy, int32_t dur) {
    out[count_at] += 1;
    const int32_t f[7] = {c.x, c.y, c.w, c.h, ox, oy, dur};
    for (int32_t v : f) out[n++] = v;
  }
  void Face(const Cell& c, int32_t dur) { Frame(c, kFaceX, kFaceY, dur); }
  // A zero-size cell is a pause: it adds no overlay but its duration still counts.
  void Nothing(int32_t dur) { Frame(Cell{0, 0, 0, 0}, 0, 0, dur); }
  void End() { out[n++] = 0; }
};

// Each character blinks and reacts at its own pace.
void BuildScripts() {
  std::memset(g_scripts, 0, sizeof g_scripts);
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t pace = k % 5;
    {  // calm: a blink now and then
      ScriptWriter w{g_scripts[0][k]};
      w.Begin();
      w.Nothing(30 + 5 * pace);
      // For character 0 the code is -54, which gives 0, 5, 10 or 15 steps; for character 15 it is
      // -69, the lowest code PortraitScriptFault accepts.
      w.Nothing(-(54 + k));  // reseeded: the same rhythm after every rebuild
      w.Face(kBlink, 6);
      if (k % 3 == 0) {  // a double blink
        w.Nothing(5);
        w.Face(kBlink, 5);
      }
      w.End();
    }
    {  // ahead: a smile with blinks
      ScriptWriter w{g_scripts[1][k]};
      w.Begin();
      w.Face(kHappy, 30 + 4 * pace);
      // The same smile again, so it only lengthens the one before by a random time: 0 or 5 steps
      // for character 0, up to 80 for character 15.
      w.Face(kHappy, -(2 + k));
      w.Face(kBlink, 5);
      w.End();
    }
    {  // danger: worried and panicking by turns
      ScriptWriter w{g_scripts[2][k]};
      w.Begin();
      w.Face(kWorry, 10 + pace);
      w.Face(kPanic, 8);
      w.Face(kWorry, 6);
      w.Face(kPanic, -(3 + pace));
      w.End();
    }
    if (k == 1 || k == 2 || k == 5 || k == 8 || k == 12) {  // a shiver of the defeated picture
      const int32_t* d = g_defeated_rects[k];
      ScriptWriter w{g_scripts[3][k]};
      w.Begin();
      // Starting the source 2 pixels in and drawing at offset 0 moves the picture 2 pixels left.
      // The width shrinks by 2 so the source still ends at the rectangle's edge: 502 + 138 = 640
      // for character 1.
      w.Frame(Cell{d[0] + 2, d[1], d[2] - 2, d[3]}, 0, 0, 3);
      w.Nothing(3);
      w.Frame(Cell{d[0] + 2, d[1], d[2] - 2, d[3]}, 0, 0, 3);
      w.Nothing(-(54 + 3 * pace));
      w.End();
    }
  }
  // A script that fails its checks is dropped: the portrait stands still.
  for (int32_t g = 0; g < kPortraitGroups; ++g)
    for (int32_t k = 0; k < 16; ++k)
      if (PortraitScriptFault(g_scripts[g][k])[0] != '\0') g_scripts[g][k][0] = 0;
  // Set last, so the check above must read g_scripts directly; going through PortraitScript would
  // enter this build again.
  g_scripts_built = true;
}

void EnsureScripts() {
  if (!g_scripts_built) BuildScripts();
}

// The length of the current frame by the portrait rule.
int32_t FrameLength(const SpriteAnim* a) {
  const int32_t d = a->dur[a->frame];
  return d >= 0 ? d : a->rand_dur;
}

// Draws the result picture's bitmap and animations for `result_picture` into player 1's record.
void ResultPortraitLoad(GameContext* ctx) {
  const int32_t n = ctx->result_picture;
  if (n < 0 || n > 16) return;
  SurfaceLoadBitmap(ctx, spSurfPicture, BmpPortrait(n));
  PlayerRecord* p1 = &ctx->players[0];
  // Clearing also zeroes frame, tick and rand_dur, so the animations restart and the reseeded
  // lengths begin again from seed 0.
  std::memset(p1->portrait_anims, 0, sizeof p1->portrait_anims);
  std::memset(p1->portrait_rect, 0, sizeof p1->portrait_rect);
  PortraitLoadAnims(p1, n);
}

// Answers one redraw request by loading the same result_picture again, without a new random
// choice. Clearing the flag keeps the load from repeating on every draw.
void ResultReloadAfterLoss(GameContext* ctx) {
  if (ctx->redraw_static != 1) return;
  ctx->redraw_static = 0;
  ResultPortraitLoad(ctx);
}

void MascotSetCell(GameContext* ctx, const MascotCell& c) {
  int32_t* r = ctx->puzzle.mascot_rect;
  r[0] = c.x;
  r[1] = c.y;
  r[2] = c.x + c.width;
  r[3] = c.y + c.height;
}

}  // namespace

const int32_t* PortraitScript(int32_t group, int32_t character) {
  if (group < 0 || group >= kPortraitGroups || character < 0 || character > 15) return nullptr;
  EnsureScripts();
  return g_scripts[group][character];
}

// Stops at the first fault. The end mark is tested before the animation limit, so seven animations
// followed by 0 pass, and the frame count is tested before any frame is read.
const char* PortraitScriptFault(const int32_t* script) {
  if (script == nullptr) return "no script";
  for (int32_t a = 0; a < 8; ++a) {
    const int32_t n = *script++;
    if (n < 1) return "";
    if (a == kPortraitAnimsPerGroup) return "more than 7 animations";
    if (n > kSpriteAnimFrames) return "more than 10 frames";
    for (int32_t i = 0; i < n; ++i, script += 7) {
      const int32_t x = script[0], y = script[1], w = script[2], h = script[3], ox = script[4], oy = script[5];
      const int32_t d = script[6];
      if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > 640 || y + h > 128) return "frame outside the sheet";
      if ((w > 0 || h > 0) && (ox < 0 || oy < 0 || ox + w > 160 || oy + h > 112)) return "frame outside the panel";
      if (d == -50 || d < -69 || d > 51) return "duration code out of range";
    }
  }
  return "";
}

// Fills only count, rectangles, positions and durations. Old frame counters, and old animations
// beyond the script's last, would survive in a record that was not cleared.
int32_t PortraitLoadAnims(PlayerRecord* player, int32_t k) {
  if (player == nullptr || k < 0 || k > 16) return 1;
  const int32_t* d = g_defeated_rects[k];
  player->portrait_rect[0] = d[0];
  player->portrait_rect[1] = d[1];
  // Turns width and height into right and bottom edges: {480, 0, 160, 112} becomes 480, 0, 640,
  // 112.
  player->portrait_rect[2] = d[0] + d[2];
  player->portrait_rect[3] = d[1] + d[3];
  if (k > 15) return 1;
  for (int32_t g = 0; g < kPortraitGroups; ++g) {
    const int32_t* s = PortraitScript(g, k);
    for (int32_t a = 0; a < kPortraitAnimsPerGroup; ++a) {
      const int32_t n = *s++;
      if (n < 1) break;
      SpriteAnim* anim = &player->portrait_anims[g][a];
      // Frames past the record's ten are read over and dropped.
      const int32_t kept = n > kSpriteAnimFrames ? kSpriteAnimFrames : n;
      anim->count = kept;
      for (int32_t i = 0; i < n; ++i, s += 7) {
        // Dropped frames still move s on by seven words, or the next count would be read from the
        // middle of a frame.
        if (i >= kept) continue;
        anim->rect[i] = RectI32{s[0], s[1], s[0] + s[2], s[1] + s[3]};
        anim->pos[i] = PointI32{s[4] + kPortraitPanelX, s[5] + kPortraitPanelY};
        anim->dur[i] = s[6];
      }
    }
  }
  return 1;
}

// Returns 0 for an empty or oversized record. A frame's length is settled on entering it, and a
// length of 0 or 1 both last one step, since tick is raised before the comparison.
int32_t PortraitAnimAdvance(SpriteAnim* a) {
  if (a->count < 1 || a->count > kSpriteAnimFrames) return 0;
  if (a->frame < 0 || a->frame >= a->count) a->frame = 0;
  a->tick += 1;
  if (a->tick >= FrameLength(a)) {
    a->frame = (a->frame + 1) % a->count;
    a->tick = 0;
    const int32_t d = a->dur[a->frame];
    if (d < 0 && d > -50) {
      // A code of -7 gives 0 to 30 steps in fives.
      a->rand_dur = (plat::CrtRand() % -d) * 5;
    } else if (d < -50) {
      // The previous length is the seed for the next, so the lengths form a fixed chain. The
      // generator is then seeded from the clock, so other random draws do not follow that chain.
      plat::CrtSrand(static_cast<uint32_t>(a->rand_dur));
      a->rand_dur = (plat::CrtRand() % (-d - 50)) * 5;
      plat::CrtSrand(plat::TimeSeconds());
    } else if (d == -50) {
      a->rand_dur = 0;  // no range to draw from: the frame passes at once
    }
  }
  return 1;
}

int32_t PortraitAnimStep(GameContext* ctx, SpriteAnim* a) {
  if (PortraitAnimAdvance(a) == 0) return 0;
  const RectI32& r = a->rect[a->frame];
  const PointI32& p = a->pos[a->frame];
  SurfaceBlitOpaque(ctx, spSurfBack, spSurfPicture, p.x, p.y, plat::Rect{r.left, r.top, r.right, r.bottom});
  return 1;
}

int32_t PortraitPanelDraw(GameContext* ctx, int32_t i) {
  if (i < 0 || i > 1) return 1;
  PlayerRecord* p = &ctx->players[i];
  int32_t group;
  switch (p->portrait_set) {
    case PORTRAIT_NORMAL:
    case PORTRAIT_AHEAD:
    case PORTRAIT_DANGER:
      if (SurfaceBlitOpaque(ctx, spSurfBack, spSurfPicture, kPortraitPanelX, kPortraitPanelY,
                            plat::Rect{0, 0, 160, 112}) == 0) {
        return 0;
      }
      // The set's value is used directly as the script group, so these three constants must match
      // groups 0 to 2.
      group = p->portrait_set;
      break;
    case PORTRAIT_LOST:
    case PORTRAIT_VERSUS_LOST: {
      const int32_t* r = p->portrait_rect;
      SurfaceBlitOpaque(ctx, spSurfBack, spSurfPicture, kPortraitPanelX, kPortraitPanelY,
                        plat::Rect{r[0], r[1], r[2], r[3]});
      group = 3;
      break;
    }
    default: return 1;
  }
  for (int32_t a = 0; a < kPortraitAnimsPerGroup; ++a) {
    SpriteAnim* anim = &p->portrait_anims[group][a];
    // Animations are packed from the front, so the first empty record ends the group.
    if (anim->count == 0) break;
    PortraitAnimStep(ctx, anim);
  }
  return 1;
}

// A win count of 100 on either side comes first and gives picture 15, whoever won the round.
// Otherwise a win by player 1 picks one of 0 to 14 and a loss gives 16.
int32_t ResultPortraitChoose(GameContext* ctx) {
  const PlayerRecord& p1 = ctx->players[0];
  const PlayerRecord& p2 = ctx->players[1];
  if (p1.wins == 100 || p2.wins == 100) {
    ctx->result_picture = 15;
  } else if (p1.round_won) {
    ctx->result_picture = plat::CrtRand() % 15;
  } else {
    ctx->result_picture = 16;
  }
  ResultPortraitLoad(ctx);
  return 1;
}

int32_t ResultPortraitDraw(GameContext* ctx) {
  ResultReloadAfterLoss(ctx);
  PlayerRecord* p1 = &ctx->players[0];
  // A loss shows the picture's defeated rectangle; a win, or player 1's hundredth, shows its
  // normal portrait with the danger overlays.
  p1->portrait_set = (p1->round_won == 0 && p1->wins != 100) ? PORTRAIT_VERSUS_LOST : PORTRAIT_DANGER;
  return PortraitPanelDraw(ctx, 0);
}

int32_t ResultPortraitDrawLost(GameContext* ctx) {
  ResultReloadAfterLoss(ctx);
  ctx->players[0].portrait_set = PORTRAIT_VERSUS_LOST;
  return PortraitPanelDraw(ctx, 0);
}

int32_t MascotStepIntro(GameContext* ctx) {
  PuzzleState& m = ctx->puzzle;
  const int32_t* list = g_mascot_sequences[18];
  if (m.mascot_step < 0 || m.mascot_step > 11) m.mascot_step = 0;  // the list holds 12 frames
  const int32_t f = list[m.mascot_step];
  MascotSetCell(ctx, g_mascot_frames[f]);
  m.mascot_step += 1;
  return g_mascot_frames[f].width - 32;
}

int32_t MascotStepIdle(GameContext* ctx) {
  PuzzleState& m = ctx->puzzle;
  if (ctx->game_mode == MODE_VERSUS && (ctx->players[0].gaming == 0 || ctx->players[1].gaming == 0)) {
    MascotSetCell(ctx, MascotCell{32, 32, 64, 0});
    // Step and sequence are left alone, so the idle animation later resumes where it stopped.
    return 0;
  }
  if (m.mascot_sequence < 0 || m.mascot_sequence >= kMascotSequences) m.mascot_sequence = 0;
  const int32_t* list = g_mascot_sequences[m.mascot_sequence];
  int32_t len = 0;
  while (list[len] != -1) ++len;
  if (m.mascot_step < 0 || m.mascot_step >= len) m.mascot_step = 0;
  const int32_t f = list[m.mascot_step];
  MascotSetCell(ctx, g_mascot_frames[f]);
  m.mascot_step += 1;
  if (list[m.mascot_step] == -1) {
    m.mascot_step = 0;
    // The modulo runs through all 19 lists, so the intro's list also plays as the last idle one
    // before list 0 returns.
    m.mascot_sequence = (m.mascot_sequence + 1) % kMascotSequences;
  }
  // Subtracting width - 32 from x pins the right edge: a 64 wide frame at 305 - 32 = 273 ends at
  // 337, as a 32 wide one at 305 does. Frame 57 returns 0 and so keeps its left edge at 305
  // instead.
  return f == 57 ? 0 : g_mascot_frames[f].width - 32;
}

int32_t MascotDraw(GameContext* ctx) {
  const uint32_t now = plat::TickCount();
  PuzzleState& m = ctx->puzzle;
  // The unsigned difference stays right when the tick count wraps. Between steps the stored
  // rectangle and position are simply drawn again.
  if (now - g_mascot_stamp > kMascotStepMs) {
    g_mascot_stamp = now;
    if (ctx->game_mode == MODE_VERSUS && ctx->players[0].state == PSTATE_MASCOT_INTRO) {
      const int32_t w = MascotStepIntro(ctx);
      // The step was already raised, so 8 means the eighth frame has just been set.
      if (m.mascot_step == 8) SoundQueueGlobal(ctx, GSFX_MASCOT);
      // The intro ends with its eleventh frame; the list's closing frame 0 is not reached from
      // here. Both players move on together, and the shared step and sequence are cleared so
      // idling starts at the first list.
      if (m.mascot_step == 11) {
        ctx->players[0].next_state = PSTATE_TURN_WAIT;
        ctx->players[1].next_state = PSTATE_TURN_WAIT;
        m.mascot_step = 0;
        m.mascot_sequence = 0;
      }
      m.mascot_pos[0] = 305 - w;
      m.mascot_pos[1] = 245;
    } else {
      const int32_t w = MascotStepIdle(ctx);
      if (ctx->game_mode == MODE_PUZZLE) {
        m.mascot_pos[0] = 490 - w;
        m.mascot_pos[1] = 120;
      } else {
        m.mascot_pos[0] = 305 - w;
        m.mascot_pos[1] = 245;
      }
    }
  }
  const int32_t* r = m.mascot_rect;
  return SurfaceBlitKeyed(ctx, spSurfBack, spSurfMascot, m.mascot_pos[0], m.mascot_pos[1],
                          plat::Rect{r[0], r[1], r[2], r[3]});
}

void PortraitResetStamps() { g_mascot_stamp = 0; }

void ScenesInstallPortraits() {
  SceneHooks& h = g_scene_hooks;
  h.PortraitPanelDraw = PortraitPanelDraw;
  h.ResultPortraitChoose = ResultPortraitChoose;
  h.ResultPortraitDraw = ResultPortraitDraw;
  h.ResultPortraitDrawLost = ResultPortraitDrawLost;
  h.MascotDraw = MascotDraw;
}
