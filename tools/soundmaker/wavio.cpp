#include "wavio.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace sm {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

}  // namespace

bool WriteWav8(const std::string& path, const std::vector<uint8_t>& samples, uint32_t rate) {
  std::vector<uint8_t> b;
  uint32_t data = static_cast<uint32_t>(samples.size());
  uint32_t pad = data & 1;
  PutTag(b, "RIFF");
  Put32(b, 4 + 8 + 16 + 8 + data + pad);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);     // PCM
  Put16(b, 1);     // mono
  Put32(b, rate);  // samples a second
  Put32(b, rate);  // bytes a second
  Put16(b, 1);     // block align
  Put16(b, 8);     // bits per sample
  PutTag(b, "data");
  Put32(b, data);
  b.insert(b.end(), samples.begin(), samples.end());
  if (pad) b.push_back(128);
  // Written beside the target and renamed, so a failed run never leaves half a file that a
  // later build would take as made.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool WriteWav16Stereo(const std::string& path, const std::vector<int16_t>& frames, uint32_t rate) {
  std::vector<uint8_t> b;
  uint32_t data = static_cast<uint32_t>(frames.size() * 2);
  PutTag(b, "RIFF");
  Put32(b, 4 + 8 + 16 + 8 + data);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 2);
  Put32(b, rate);
  Put32(b, rate * 4);
  Put16(b, 4);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, data);
  for (int16_t v : frames) Put16(b, static_cast<uint16_t>(v));
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool ParseWav(const std::vector<uint8_t>& bytes, PcmSound& out, std::string& error) {
  out = {};
  const uint8_t* p = bytes.data();
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  uint32_t channels = 0, rate = 0, bits = 0, format = 0;
  bool have_fmt = false;
  const uint8_t* data = nullptr;
  size_t data_len = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t len = Get32(p + pos + 4);
    size_t body = pos + 8;
    size_t avail = size - body;
    if (std::memcmp(p + pos, "fmt ", 4) == 0) {
      if (len < 16 || avail < 16) {
        error = "short fmt chunk";
        return false;
      }
      format = Get16(p + body);
      channels = Get16(p + body + 2);
      rate = Get32(p + body + 4);
      bits = Get16(p + body + 14);
      have_fmt = true;
    } else if (std::memcmp(p + pos, "data", 4) == 0) {
      data = p + body;
      data_len = len < avail ? len : avail;
      if (have_fmt) break;
    }
    if (len > avail) break;
    pos = body + len + (len & 1);
  }
  if (!have_fmt || !data) {
    error = "no fmt or data chunk";
    return false;
  }
  if (format != 1 || channels == 0 || rate == 0 || (bits != 8 && bits != 16)) {
    error = "unsupported format (PCM 8 or 16 bits only)";
    return false;
  }
  size_t frame = channels * (bits / 8);
  size_t frames = data_len / frame;
  out.rate = rate;
  out.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    double acc = 0;
    for (uint32_t c = 0; c < channels; ++c) {
      const uint8_t* s = data + i * frame + c * (bits / 8);
      if (bits == 8) {
        acc += (static_cast<double>(s[0]) - 128.0) / 128.0;
      } else {
        acc += static_cast<int16_t>(Get16(s)) / 32768.0;
      }
    }
    out.samples[i] = acc / channels;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace sm
