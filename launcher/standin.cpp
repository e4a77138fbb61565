// The disc's stand-ins for the programs the launcher starts that are not part of this game: the
// build for the older system and the two installers. Each says what it stands for, by its name.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  const char* self = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const char* slash = std::strrchr(self, '/');
  const char* name = slash != nullptr ? slash + 1 : self;
  const char* text = "このプログラムは、このディスクには入っていません。";
  if (strcasecmp(name, "ZAVO.EXE") == 0) {
    text =
        "ざぼざぼ（Win3.1／95）は、このディスクには入っていません。\n"
        "「ざぼざぼ（Win95専用）を起動」からお遊びください。";
  } else if (strcasecmp(name, "SETUP.EXE") == 0 || strcasecmp(name, "ZAINSCD.EXE") == 0) {
    text =
        "インストールの必要はありません。\n"
        "「ざぼざぼ（Win95専用）を起動」から、ディスクのままお遊びいただけます。";
  }
  if (!plat::PlatformInit(plat::BackendFromEnvironment())) {
    std::fprintf(stderr, "%s: %s\n", name, text);
    return 0;
  }
  plat::ShowMessageBox(0, text, name);
  plat::PlatformShutdown();
  return 0;
}
