// The scene phase machine: phase lengths and fades, the leave rules of every scene, the music
// of every scene, and when the sounds queued by a scene's enter routine are played.
#include <map>
#include <string>

#include "platform/headless_display.h"
#include "platform/sound.h"

#include "display.h"
#include "engine_hooks.h"
#include "scene_machine.h"
#include "shell_support.h"
#include "sound_control.h"
#include "sound_queue.h"

namespace shelltest {
namespace {

using SceneMachineTest = ShellTest;

uint8_t HardwareRed(int index) {
  plat::PaletteEntry e[plat::kPaletteSize];
  EXPECT_EQ(plat::GetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, e), plat::DisplayResult::Ok);
  return e[index].red;
}

TEST_F(SceneMachineTest, SceneWhoseRunEndsAtOnceLastsTwentySixStepsWithTwelveFadeInAndSixFadeOutSteps) {
  ctx->scene = SCENE_ENDING_PIC1;  // a stand-in run routine: it ends at once
  ctx->scene_phase = PHASE_ENTER;
  std::vector<int32_t> phases;
  std::vector<int> red;  // entry 255 (white in the scene's palette) as the display shows it
  std::vector<uint32_t> writes;
  for (int i = 0; i < 26; ++i) {
    const uint32_t before = plat::headless::GetDisplayCounts().paletteWrites;
    SceneManagerStep(ctx);
    writes.push_back(plat::headless::GetDisplayCounts().paletteWrites - before);
    phases.push_back(ctx->scene_phase);
    red.push_back(HardwareRed(255));
  }
  std::vector<int32_t> expected(12, PHASE_FADE_IN);
  expected.push_back(PHASE_RUN);
  expected.insert(expected.end(), 6, PHASE_FADE_OUT);
  expected.insert(expected.end(), 6, PHASE_LEAVE);
  expected.push_back(PHASE_ENTER);
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(ctx->next_scene, SCENE_ENDING_PIC2);

  // After the enter step the full colours; the first fade-in step turns them black, eleven
  // rises of 25 bring 255 back; six fade-out steps take it to 0.
  const std::vector<int> fade_in(red.begin() + 1, red.begin() + 13);
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(fade_in, (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 255}));
  const std::vector<int> fade_out(red.begin() + 14, red.begin() + 20);
  EXPECT_EQ(fade_out, (std::vector<int>{205, 155, 105, 55, 5, 0}));
  // One palette write per fade step, none in the run and leave steps.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(writes[i], 1u) << "fade-in step " << i;
  EXPECT_EQ(writes[13], 0u);
  for (int i = 14; i <= 19; ++i) EXPECT_EQ(writes[i], 1u) << "fade-out step " << i;
  for (int i = 20; i <= 25; ++i) EXPECT_EQ(writes[i], 0u) << "leave step " << i;
}

TEST_F(SceneMachineTest, EnterTakesOverTheNextSceneOrEntersTheSameSceneAgain) {
  ctx->scene_phase = PHASE_NONE;
  SceneManagerStep(ctx);  // before the start message nothing moves
  EXPECT_EQ(ctx->scene, 0);
  EXPECT_EQ(ctx->scene_phase, PHASE_NONE);

  ctx->scene = SCENE_ENDING_PIC2;
  ctx->scene_phase = PHASE_ENTER;
  SceneManagerStep(ctx);
  EXPECT_EQ(ctx->scene, SCENE_ENDING_PIC2);
  EXPECT_EQ(ctx->scene_phase, PHASE_FADE_IN);

  ctx->scene_phase = PHASE_ENTER;
  ctx->next_scene = SCENE_CAST_ROLL;
  SceneManagerStep(ctx);
  EXPECT_EQ(ctx->scene, SCENE_CAST_ROLL);
  EXPECT_EQ(ctx->next_scene, 0);
}

struct LeaveCase {
  int32_t scene;
  int32_t run_next;  // what the scene's own code chose
  int32_t stage;
  int32_t puzzle_number;
  int32_t ranks;  // RankingFindSlot's answer for scene 12
  int32_t next;
  int32_t stage_after;
  const char* cleared;  // b g c p s d f l m x: background, scenery, picture, sprites, digits,
                        // font, large font, mascot, extra
};

const LeaveCase kLeaveCases[] = {
    {1, 2, 0, 0, 0, 2, 0, "bcf"},        {1, 9, 0, 0, 0, 9, 0, "bcf"},         {2, 18, 0, 0, 0, 18, 0, "bc"},
    {3, 0, 7, 0, 0, 1, 7, "bpdscf"},     {3, 2, 7, 0, 0, 1, 7, "bpdscf"},       // the demo always returns to the title
    {4, 7, 0, 0, 0, 7, 1, "bpdscflx"},   {4, 7, 2, 0, 0, 12, 3, "bpdscflx"},    // the third lesson won: the lesson end
    {4, 7, 9, 0, 0, 7, 10, "bpdscflx"},  {4, 7, 15, 0, 0, 13, 16, "bpdscflx"},  // the last stage won: the endings
    {4, 10, 5, 0, 0, 10, 5, "bpdscflx"},                                        // lost: continue, same stage
    {4, 1, 5, 0, 0, 1, 5, "bpdscflx"},                                          // the title button: no increment
    {5, 20, 0, 49, 0, 20, 0, "bdscflm"}, {5, 20, 0, 50, 0, 17, 0, "bdscflm"},  {6, 7, 0, 0, 0, 7, 0, "bc"},
    {7, 0, 4, 0, 0, 8, 4, "bspl"},       {8, 0, 4, 0, 0, 4, 4, "bcpdsl"},      {9, 3, 0, 0, 0, 3, 0, "bcs"},
    {10, 7, 5, 0, 0, 7, 5, "bc"},  // continue: the same stage again
    {11, 20, 0, 0, 0, 20, 0, "bcpl"},    {12, 0, 3, 0, 1, 22, 3, "bcpdsl"},    {12, 0, 3, 0, 0, 1, 3, "bcpdsl"},
    {13, 0, 16, 0, 0, 14, 16, "b"},      {14, 0, 16, 0, 0, 15, 16, "b"},       {15, 0, 16, 0, 0, 16, 16, "bcpdl"},
    {16, 0, 16, 0, 0, 1, 16, "bcf"},     {17, 0, 0, 0, 0, 1, 0, "bcsfl"},      {18, 2, 0, 0, 0, 2, 0, "bpdscflm"},
    {19, 2, 0, 0, 0, 2, 0, "bpdscflm"},  {20, 5, 0, 0, 0, 5, 0, "bsl"},        {21, 7, 0, 0, 0, 7, 0, "bpd"},
    {22, 10, 0, 0, 0, 1, 0, "bcs"},  // its own choice of the continue scene is replaced
};

int32_t g_ranks = 0;
int32_t RankingAnswer(PlayerRecord*) { return g_ranks; }
int32_t g_story_leaves = 0;
int32_t CountStoryLeave(GameContext* ctx) {
  // Runs first: no surface is cleared yet.
  EXPECT_NE(PixelAt(spSurfBackground, 0, 0), 0);
  ++g_story_leaves;
  return 1;
}

TEST_F(SceneMachineTest, LeaveRulesOfEveryScene) {
  const std::map<char, plat::Surface**> surfaces = {
      {'b', &spSurfBackground}, {'c', &spSurfScenery}, {'p', &spSurfPicture},
      {'s', &spSurfSprites},    {'d', &spSurfDigits},  {'f', &spSurfFont},
      {'l', &spSurfFontLarge},  {'m', &spSurfMascot},  {'x', &spSurfExtra},
  };
  g_engine_hooks.RankingFindSlot = RankingAnswer;
  g_scene_hooks.SceneStoryLeave = CountStoryLeave;
  for (const LeaveCase& c : kLeaveCases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + " stage " + std::to_string(c.stage));
    for (const auto& [letter, s] : surfaces) FillSurface(*s, 77);
    g_ranks = c.ranks;
    g_story_leaves = 0;
    ctx->scene = c.scene;
    ctx->next_scene = c.run_next;
    ctx->stage = c.stage;
    ctx->puzzle.number = c.puzzle_number;
    ctx->scene_phase = PHASE_LEAVE;
    const std::vector<int32_t> phases = Steps(6);
    EXPECT_EQ(phases, (std::vector<int32_t>{5, 5, 5, 5, 5, 1}));
    EXPECT_EQ(ctx->next_scene, c.next);
    EXPECT_EQ(ctx->stage, c.stage_after);
    EXPECT_EQ(g_leave_ticks, 0);
    EXPECT_EQ(g_story_leaves, c.scene == SCENE_STORY ? 1 : 0);
    for (const auto& [letter, s] : surfaces) {
      const bool cleared = std::string(c.cleared).find(letter) != std::string::npos;
      EXPECT_EQ(PixelAt(*s, 0, 0), cleared ? 0 : 77) << "surface " << letter;
    }
  }
}

struct MusicCase {
  int32_t scene;
  int32_t stage;
  const char* file;  // nullptr: keep; "" stop
  int32_t loop;
};

// clang-format off
const MusicCase kMusicCases[] = {
    {1, 0, "gg_zavo.mid", 1},   {2, 0, "cooking.mid", 1},  {3, 0, "", 0},
    {4, 0, "morning.mid", 1},   {4, 2, "morning.mid", 1},  {4, 3, "theme.mid", 1},
    {4, 10, "theme.mid", 1},    {4, 11, "sticker.mid", 1}, {4, 14, "sticker.mid", 1},
    {4, 15, "final.mid", 1},    {5, 0, nullptr, 0},        {6, 0, nullptr, 0},
    {7, 0, "", 0},              {8, 0, "memories.mid", 1}, {8, 5, "memories.mid", 1},
    {8, 6, "felka.mid", 1},     {8, 10, "memories.mid", 1}, {8, 11, "brave.mid", 1},
    {8, 14, "brave.mid", 1},    {8, 15, "varsk.mid", 1},   {9, 0, "cooking.mid", 1},
    {10, 0, "sorrow.mid", 1},   {11, 0, nullptr, 0},       {12, 3, "varsk.mid", 1},
    {13, 16, "victory.mid", 0}, {14, 16, nullptr, 0},      {15, 16, "ondo.mid", 1},
    {16, 16, "sunset.mid", 1},  {17, 0, "sunset.mid", 1},  {18, 0, "toy.mid", 1},
    {19, 0, "morning.mid", 1},  {20, 0, "dwern.mid", 1},   {21, 0, "", 0},
    {22, 0, "", 0},
};
// clang-format on

TEST_F(SceneMachineTest, MusicCallOfEveryScene) {
  for (const MusicCase& c : kMusicCases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + " stage " + std::to_string(c.stage));
    MusicCalls().clear();
    ctx->scene = c.scene;
    ctx->stage = c.stage;
    ctx->scene_phase = PHASE_ENTER;
    SceneManagerStep(ctx);
    const std::vector<MusicCall>& calls = MusicCalls();
    if (c.file == nullptr) {
      EXPECT_TRUE(calls.empty());
    } else if (c.file[0] == '\0') {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].what, "stop");
      EXPECT_EQ(calls[0].arg, 1);  // stop and unload
    } else {
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[0].what, "select");
      EXPECT_EQ(calls[0].file, c.file);
      EXPECT_EQ(calls[0].arg, c.loop);
      EXPECT_EQ(calls[1].what, "start");
    }
  }
}

int32_t QueueDecideOnEnter(GameContext* ctx) {
  SoundQueueGlobal(ctx, GSFX_DECIDE);
  return 1;
}

TEST_F(SceneMachineTest, SoundsQueuedByTheEnterRoutinePlayAfterTheFirstFadeInStep) {
  EnablePauseSoundCount();  // the device and sound switched on
  RegisterTestWave("IDW_03");
  g_sfx_global[GSFX_DECIDE] = SoundObjCreate(g_sound_device, "IDW_03", 2);
  ASSERT_NE(g_sfx_global[GSFX_DECIDE], nullptr);
  auto decide_playing = [] {
    for (plat::SoundBuffer* b : g_sfx_global[GSFX_DECIDE]->buffers) {
      uint32_t status = 0;
      if (plat::SoundBufferGetStatus(b, &status) && (status & plat::kSoundStatusPlaying) != 0) return true;
    }
    return false;
  };
  g_scene_hooks.scenes[SCENE_ENDING_PIC1].enter = QueueDecideOnEnter;
  ctx->sfx_global_bits = 1 << GSFX_CURSOR;  // left over from the scene before: cleared at entry
  ctx->scene = SCENE_ENDING_PIC1;
  ctx->scene_phase = PHASE_ENTER;

  SceneManagerStep(ctx);
  EXPECT_EQ(ctx->sfx_global_bits, 1 << GSFX_DECIDE);
  EXPECT_FALSE(decide_playing());

  SceneManagerStep(ctx);
  EXPECT_EQ(ctx->sfx_global_bits, 0);
  EXPECT_TRUE(decide_playing());

  SoundObjDestroy(g_sfx_global[GSFX_DECIDE]);
  g_sfx_global[GSFX_DECIDE] = nullptr;
}

}  // namespace
}  // namespace shelltest
