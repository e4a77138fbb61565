/* The library's header compiled as C, linked to the shared library: the five exports are
 * reachable by their C names and answer a null handle as the header says. */
#include <stdio.h>

#include "zavomidi.h"

int main(void) {
  int faults = 0;
  const unsigned notify = ZAVOMIDI_MSG_MUSIC_NOTIFY;
  void* (*init)(uint32_t) = AppKTSDInitSoundManager;
  if (init == NULL || notify != 0x41Eu) ++faults;
  if (AppKTSDMusicSelect(NULL, "THEME.MID", 1) != 0) ++faults;
  if (AppKTSDMusicPlay(NULL) != 0) ++faults;
  if (AppKTSDMusicStop(NULL, 1) != 0) ++faults;
  if (AppKTSDTermSoundManager(NULL) != 1) ++faults;
  if (faults != 0) fprintf(stderr, "zavomidi.h from C: %d faults\n", faults);
  return faults == 0 ? 0 : 1;
}
