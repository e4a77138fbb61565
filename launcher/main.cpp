// ZAVOSEL: the platform comes up and WinMain runs the launcher.
#include "platform/platform.h"
#include "zavosel.h"

int main() {
  // The platform has said on standard error why it could not start (no display, for one).
  if (!plat::PlatformInit(plat::BackendFromEnvironment())) return 1;
  constexpr int32_t kShowNormal = 1;
  const int32_t code = WinMain(&g_own_module, nullptr, "", kShowNormal);
  plat::PlatformShutdown();
  return code;
}
