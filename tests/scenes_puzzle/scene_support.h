// A headless context for the puzzle and option scenes: the platform's headless backend, a
// clock that steps like the game's, keys pressed through the window's key table and the
// keyboard state, and the scene routines called the way the scene machine calls them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game_context.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Holds the key for one step of `run`, then lets it go for one step; returns the last result.
  int32_t Press(int vk, int32_t (*run)(GameContext*));
  /// One step of `run` with nothing pressed.
  int32_t Idle(int32_t (*run)(GameContext*));
  /// A menu command for one step (10 left click, 11 right click, 12 Esc) through the mouse
  /// buttons or Esc.
  int32_t Click(int32_t menu_command, int32_t (*run)(GameContext*));

  std::unique_ptr<GameContext> owned_;
  GameContext* ctx = nullptr;
};

}  // namespace scenetest
