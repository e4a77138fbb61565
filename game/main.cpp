// ZAVO95: the platform comes up, the scenes, the match drawing and the computer player are bound
// to the shell and the engine, and WinMain runs the game.
#include <cstdio>
#include <string>

#include "platform/platform.h"

#include "app.h"
#include "com.h"
#include "field_draw.h"
#include "scenes.h"

int main(int argc, char** argv) {
  // The platform has said on standard error why it could not start (no display, for one).
  if (!plat::PlatformInit(plat::BackendFromEnvironment())) return kExitCannotStart;
  ScenesInstall();
  FieldDrawInstallHooks();
  ComInstallHooks();
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  constexpr int32_t kShowNormal = 1;
  const int32_t code = WinMain(nullptr, nullptr, command_line.c_str(), kShowNormal);
  plat::PlatformShutdown();
  return code;
}
