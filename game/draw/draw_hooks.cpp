// The match draw blocks of the frame reach the field and status drawing through the shell's
// hooks; the shell itself does not link this library.
#include "field_draw.h"
#include "scene_machine.h"

void FieldDrawInstallHooks() {
  SceneHooks& h = g_scene_hooks;
  h.PendingGarbageDraw = PendingGarbageDraw;
  h.FieldRedrawBackground = FieldRedrawBackground;
  h.FieldDrawBlob = FieldDrawBlob;
  h.NextPairDraw = NextPairDraw;
  h.ScoreDraw = ScoreDraw;
  h.FieldMaskBottom = FieldMaskBottom;
  h.VersusDrawWins = VersusDrawWins;
}
