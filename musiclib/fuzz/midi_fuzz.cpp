// libFuzzer entry for the MIDI file reader (built with clang: -DZAVO_FUZZ=ON).
#include <cstddef>
#include <cstdint>

#include "midi_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  midifuzz::Run(data, size);
  return 0;
}
