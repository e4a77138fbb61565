// The fuzz input run over the song fixtures and many mutations of them, so that every build
// (also without clang's fuzzer) walks the reader through damaged files under the sanitizers.
#include <gtest/gtest.h>

#include <vector>

#include "../../musiclib/fuzz/midi_fuzz_input.h"
#include "platform/crt.h"
#include "smf.h"

namespace {

TEST(FuzzReplay, MutatedSongsNeitherCrashNorOverrun) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* name : {"tempo.mid", "mixed.mid", "long.mid"}) seeds.push_back(smf::ReadFixture(name));
  plat::CrtSrand(12345);
  for (const auto& seed : seeds) {
    ASSERT_FALSE(seed.empty());
    midifuzz::Run(seed.data(), seed.size());
    for (int i = 0; i < 3000; ++i) {
      std::vector<uint8_t> m = seed;
      const int edits = 1 + plat::CrtRand() % 8;
      for (int e = 0; e < edits; ++e) {
        const size_t at = static_cast<size_t>(plat::CrtRand()) * 7919u % m.size();
        switch (plat::CrtRand() % 4) {
          case 0: m[at] = static_cast<uint8_t>(plat::CrtRand()); break;
          case 1: m[at] ^= static_cast<uint8_t>(1u << (plat::CrtRand() % 8)); break;
          case 2: m.resize(at + 1); break;
          default: m[at] = 0xFF; break;
        }
        if (m.empty()) m.push_back(0);
      }
      midifuzz::Run(m.data(), m.size());
    }
  }
}

}  // namespace
