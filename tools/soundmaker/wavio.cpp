/*
 * Moves sound between memory and WAV files. Both writers build a complete file image and hand it
 * to WriteWhole, which puts it in place under the final name. In the other direction ReadFile
 * loads the raw bytes and ParseWav turns them into mono samples around zero at the file's own
 * rate, so callers read first and parse second.
 */
#include "wavio.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "file_bytes.h"

namespace sm {

namespace {

using filebytes::Le16;
using filebytes::Le32;

// Written beside the target and renamed, so a failed run never leaves half a file that a later
// build would take as made.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& b) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return false;
  }
  // The inner block has closed the stream by now, so its buffered bytes are written out before the
  // file takes its final name.
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

bool WriteWav8(const std::string& path, const std::vector<uint8_t>& samples, uint32_t rate) {
  return WriteWhole(path, filebytes::WavImage(1, rate, 8, samples));
}

bool WriteWav16Stereo(const std::string& path, const std::vector<int16_t>& frames, uint32_t rate) {
  std::vector<uint8_t> data;
  data.reserve(frames.size() * 2);
  // The cast keeps the bit pattern, so -1 is stored as 0xFFFF.
  for (int16_t v : frames) filebytes::PutLe16(&data, static_cast<uint16_t>(v));
  return WriteWhole(path, filebytes::WavImage(2, rate, 16, data));
}

// Clears out first, so a rejected file leaves no samples from an earlier call.
bool ParseWav(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error) {
  out = {};
  std::vector<filebytes::RiffChunk> chunks;
  if (!filebytes::RiffChunks(bytes, "WAVE", &chunks)) {
    error = "not a RIFF WAVE file";
    return false;
  }
  uint32_t channels = 0, rate = 0, bits = 0, format = 0;
  bool have_fmt = false;
  const uint8_t* data = nullptr;
  size_t data_len = 0;
  for (const filebytes::RiffChunk& c : chunks) {
    const uint8_t* body = bytes.data() + c.body;
    if (c.id == "fmt ") {
      if (c.available < 16) {
        error = "short fmt chunk";
        return false;
      }
      format = Le16(body);
      channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      have_fmt = true;
    } else if (c.id == "data") {
      data = body;
      data_len = c.available;
      // Stops at the data once the format is known; if the data came first, the search goes on for
      // the format chunk.
      if (have_fmt) break;
    }
  }
  if (!have_fmt || !data) {
    error = "no fmt or data chunk";
    return false;
  }
  if (format != 1 || channels == 0 || rate == 0 || (bits != 8 && bits != 16)) {
    error = "unsupported format (PCM 8 or 16 bits only)";
    return false;
  }
  // Bytes in one sample of all channels. Division drops an incomplete last frame: 10 bytes of
  // 16-bit stereo, at 4 a frame, give 2 frames.
  size_t frame = channels * (bits / 8);
  size_t frames = data_len / frame;
  out.rate = rate;
  out.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    double acc = 0;
    for (uint32_t c = 0; c < channels; ++c) {
      const uint8_t* s = data + i * frame + c * (bits / 8);
      if (bits == 8) {
        // Eight-bit WAV is unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
        acc += (static_cast<double>(s[0]) - 128.0) / 128.0;
      } else {
        acc += static_cast<int16_t>(Le16(s)) / 32768.0;
      }
    }
    // Averaging the channels keeps the mix within -1 to 1.
    out.samples[i] = acc / channels;
  }
  return true;
}

// An empty file counts as read and yields no bytes, leaving the parser to reject it.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace sm
