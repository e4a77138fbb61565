/// @file engine_hooks.h
/// Calls out of the match engine into parts built on top of it (menus, ranking, puzzle goal,
/// music, computer opponent). Each entry defaults to a harmless stand-in; the shell, the
/// scenes and the computer opponent install the real functions at start-up.
#pragma once
#include <cstdint>

struct GameContext;
struct PlayerRecord;

struct EngineHooks {
  // Menu-state handlers, run by PlayerRunMenuState while the player's controls are on.
  int32_t (*LevelSelectInput)(PlayerRecord* player);                 // 0: the scene is to be left
  int32_t (*VersusContinueInput)(PlayerRecord* player);              // result not used
  int32_t (*PressStartInput)(PlayerRecord* player);                  // 0: the scene is to be left
  int32_t (*GiveUpInput)(PlayerRecord* player);                      // result not used
  int32_t (*NameEntryStep)(GameContext* ctx, int32_t player_index);  // result not used here
  // Puzzle goal test of puzzle n on the player's record (landing, chain link, settle).
  int32_t (*PuzzleGoalReached)(PlayerRecord* player, int32_t number);
  // Ranking at the round result: 1 when the score ranks (then `rank_slot` is set).
  int32_t (*RankingFindSlot)(PlayerRecord* player);
  int32_t (*NameEntryBegin)(GameContext* ctx, int32_t player_index);
  // Story mode's danger-tune switch, called by MatchStep.
  int32_t (*MusicUpdateDanger)(GameContext* ctx, int32_t player_index);
  // The computer opponent's per-step entry, called by MatchStep for computer players.
  int32_t (*ComThink)(PlayerRecord* player);
  // Music: the library's exports and the shell's start (which honours the music switch).
  int32_t (*AppKTSDMusicSelect)(void* handle, const char* file_name, int32_t loop);
  int32_t (*AppKTSDMusicStop)(void* handle, int32_t flags);
  int32_t (*SoundMusicStart)(GameContext* ctx);
};

/// The hooks in force. Set single entries (null entries are never called: they act as the
/// stand-in). The stand-ins: menu handlers 1, PuzzleGoalReached 0, RankingFindSlot 0 (does
/// not rank), the music calls and ComThink do nothing.
extern EngineHooks g_engine_hooks;

/// Puts every entry back to its stand-in (tests).
void EngineHooksReset();
