// RIFF WAVE files: the game's 8-bit mono effects out, and the PCM that the speech synthesiser
// writes in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sm {

struct PcmSound {
  double rate = 0;
  std::vector<double> samples;  // mono, full scale +-1
};

// Writes RIFF/WAVE with a 16-byte "fmt " chunk (PCM, 1 channel, 8 bits) and a "data" chunk.
bool WriteWav8(const std::string& path, const std::vector<uint8_t>& samples, uint32_t rate);

// Writes 16-bit stereo PCM (the listening renders), interleaved left/right.
bool WriteWav16Stereo(const std::string& path, const std::vector<int16_t>& frames, uint32_t rate);

// Parses 8- or 16-bit PCM of any channel count (mixed to mono). The chunk walk stays inside
// the bytes given, and a "data" length that runs past them (a streamed file) is cut to fit.
bool ParseWav(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error);

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace sm
