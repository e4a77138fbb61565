// Keys for the headless scene tests: the headless backend's key state changed and the queued
// system input handed to the game's window procedure, as the main loop hands it.
#pragma once
#include "platform/headless.h"
#include "platform/window.h"

#include "app.h"

namespace zavo_test {

/// Hands the queued system input to the window procedure (the start message stays unhandled:
/// the tests have bound the context themselves).
inline void Pump() {
  plat::Message m;
  while (plat::PeekAppMessage(&m, true)) {
    if (m.id != kMsgStart) plat::DispatchAppMessage(m);
  }
}

inline void Press(int vk) {
  plat::headless::KeyDown(vk);
  Pump();
}

inline void Release(int vk) {
  plat::headless::KeyUp(vk);
  Pump();
}

}  // namespace zavo_test
