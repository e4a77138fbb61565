// ZAVOSEL: the platform comes up and WinMain runs the launcher.
#include <cstdio>

#include "platform/platform.h"
#include "zavosel.h"

int main() {
  if (!plat::PlatformInit(plat::BackendFromEnvironment())) {
    std::fprintf(stderr, "ZAVOSEL: no display to open the launcher's window on.\n");
    return 1;
  }
  constexpr int32_t kShowNormal = 1;
  const int32_t code = WinMain(&g_own_module, nullptr, "", kShowNormal);
  plat::PlatformShutdown();
  return code;
}
