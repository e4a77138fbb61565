// The game's synthesised sound effects, each under the file name the resources use.
#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace sm {

struct Effect {
  std::string file;  // "IDW_07.wav", "046.WAV"
  std::string what;  // what it is for, for the listing
  Sig (*make)();     // the design, at the synthesis rate
};

const std::vector<Effect>& Effects();

}  // namespace sm
