// The calls out of the engine, with stand-ins until the parts above install theirs.
#include "engine_hooks.h"

#include "engine_internal.h"

namespace {

// For the menu handlers 1 means the scene goes on, so a menu without its real handler never ends
// it.
int32_t ReturnOne(PlayerRecord*) { return 1; }
int32_t ReturnOneCtx(GameContext*, int32_t) { return 1; }
int32_t NoGoal(PlayerRecord*, int32_t) { return 0; }
// Clears rank_slot as well, because StoryResult reads it many frames later and a leftover slot
// would open the name entry.
int32_t NoRank(PlayerRecord* p) {
  p->rank_slot = -1;
  return 0;
}
int32_t NoMusicSelect(void*, const char*, int32_t) { return 1; }
int32_t NoMusicStop(void*, int32_t) { return 1; }
int32_t NoMusicStart(GameContext*) { return 0; }

// Every entry must be filled: the call macro falls back to this table without a second null test.
constexpr EngineHooks kStandIns = {
    .LevelSelectInput = ReturnOne,
    .VersusContinueInput = ReturnOne,
    .PressStartInput = ReturnOne,
    .GiveUpInput = ReturnOne,
    .NameEntryStep = ReturnOneCtx,
    .PuzzleGoalReached = NoGoal,
    .RankingFindSlot = NoRank,
    .NameEntryBegin = ReturnOneCtx,
    .MusicUpdateDanger = ReturnOneCtx,
    .ComThink = ReturnOne,
    .AppKTSDMusicSelect = NoMusicSelect,
    .AppKTSDMusicStop = NoMusicStop,
    .SoundMusicStart = NoMusicStart,
};
}  // namespace

// The table is a compile-time constant, so the hooks can be called before anything is installed.
EngineHooks g_engine_hooks = kStandIns;

void EngineHooksReset() { g_engine_hooks = kStandIns; }

namespace engine {

// Tests the entry on every call, so one may be set or nulled at any time. The arguments appear in
// both branches, but only the chosen branch evaluates them.
#define ZAVO_CALL_HOOK(name, ...) (g_engine_hooks.name ? g_engine_hooks.name(__VA_ARGS__) : kStandIns.name(__VA_ARGS__))

// Engine code goes through these wrappers rather than g_engine_hooks, which keeps a null entry
// from being called.
int32_t CallLevelSelectInput(PlayerRecord* p) { return ZAVO_CALL_HOOK(LevelSelectInput, p); }
int32_t CallVersusContinueInput(PlayerRecord* p) { return ZAVO_CALL_HOOK(VersusContinueInput, p); }
int32_t CallPressStartInput(PlayerRecord* p) { return ZAVO_CALL_HOOK(PressStartInput, p); }
int32_t CallGiveUpInput(PlayerRecord* p) { return ZAVO_CALL_HOOK(GiveUpInput, p); }
int32_t CallNameEntryStep(GameContext* ctx, int32_t i) { return ZAVO_CALL_HOOK(NameEntryStep, ctx, i); }
int32_t CallPuzzleGoalReached(PlayerRecord* p, int32_t n) { return ZAVO_CALL_HOOK(PuzzleGoalReached, p, n); }
int32_t CallRankingFindSlot(PlayerRecord* p) { return ZAVO_CALL_HOOK(RankingFindSlot, p); }
int32_t CallNameEntryBegin(GameContext* ctx, int32_t i) { return ZAVO_CALL_HOOK(NameEntryBegin, ctx, i); }
int32_t CallMusicUpdateDanger(GameContext* ctx, int32_t i) { return ZAVO_CALL_HOOK(MusicUpdateDanger, ctx, i); }
int32_t CallComThink(PlayerRecord* p) { return ZAVO_CALL_HOOK(ComThink, p); }
int32_t CallMusicSelect(void* h, const char* name, int32_t loop) {
  return ZAVO_CALL_HOOK(AppKTSDMusicSelect, h, name, loop);
}
int32_t CallMusicStop(void* h, int32_t flags) { return ZAVO_CALL_HOOK(AppKTSDMusicStop, h, flags); }
int32_t CallSoundMusicStart(GameContext* ctx) { return ZAVO_CALL_HOOK(SoundMusicStart, ctx); }

#undef ZAVO_CALL_HOOK

}  // namespace engine
