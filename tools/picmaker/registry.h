// Every picture the program makes, by resource number, made on first use and kept, so that
// one picture can be cut from another (a highlighted caption over its scene's background).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace pm {

struct Picture {
  int id = 0;
  int w = 0, h = 0;
  int key = -1;  // the key index the game uses on this sheet, -1 when drawn opaque only
  std::string what;
  std::function<Indexed()> make;
};

void AddPicture(Picture p);
const std::vector<Picture>& AllPictures();
const Picture* FindPicture(int id);
// The finished picture; made on first use. Aborts on an unknown number or a wrong size.
const Indexed& Get(int id);

// Each group of pictures registers itself.
void RegisterSheets();      // fonts, toolbar, pointer, tiles, menus, rankings, staff roll
void RegisterBlobs();       // the blob sheet
void RegisterMascot();      // the mascot and the puzzle-ending walkers
void RegisterScenes();      // the 640x400 scene pictures
void RegisterCharacters();  // portraits, result pictures and talk sheets
void RegisterLauncher();    // the launcher's picture

}  // namespace pm
