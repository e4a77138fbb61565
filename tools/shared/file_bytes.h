// Byte-level reading and writing of the files the tools make and the tests check: numbers, WAV
// images, the chunks of a RIFF file and the events of a Standard MIDI File.
//
// The readers here are deliberately not the product's: the tests that read generated files or
// fixtures (from sox, abc2midi) through them check the product against a second reading.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_order.h"

namespace filebytes {

using plat::Be16;
using plat::Be32;
using plat::Le16;
using plat::Le32;

inline void PutLe16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
  PutLe16(out, v & 0xFFFFu);
  PutLe16(out, v >> 16);
}
inline void PutBe32(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}
inline void PutTag(std::vector<uint8_t>* out, const char* tag) { out->insert(out->end(), tag, tag + 4); }

// ---- RIFF ----------------------------------------------------------------------------------

struct RiffChunk {
  std::string id;
  size_t body = 0;       // offset of the chunk's data in the file
  uint32_t length = 0;   // as the chunk's header gives it
  size_t available = 0;  // how much of that lies within the file
};

/// The chunks of a RIFF file of the given form ("WAVE"), in order, walked within the file's
/// bytes: a chunk whose length runs past the end (a streamed file) is the last, cut to what is
/// there. False when the file is not RIFF of that form.
inline bool RiffChunks(const std::vector<uint8_t>& b, const char* form, std::vector<RiffChunk>* chunks) {
  chunks->clear();
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, form, 4) != 0) return false;
  for (size_t p = 12; p + 8 <= b.size();) {
    RiffChunk c;
    c.id.assign(reinterpret_cast<const char*>(&b[p]), 4);
    c.length = Le32(&b[p + 4]);
    c.body = p + 8;
    c.available = std::min<size_t>(c.length, b.size() - c.body);
    chunks->push_back(c);
    if (c.available < c.length) break;
    p = c.body + c.length + (c.length & 1u);
  }
  return true;
}

/// A WAV image as the game's sounds are stored: RIFF/WAVE, a 16-byte PCM "fmt " chunk and the
/// "data" chunk (an odd one padded with an 8-bit silence, 128).
inline std::vector<uint8_t> WavImage(uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& data) {
  const uint32_t size = static_cast<uint32_t>(data.size());
  const uint32_t pad = size & 1u;
  const uint32_t block = channels * bits / 8u;
  std::vector<uint8_t> b;
  PutTag(&b, "RIFF");
  PutLe32(&b, 4 + 8 + 16 + 8 + size + pad);
  PutTag(&b, "WAVE");
  PutTag(&b, "fmt ");
  PutLe32(&b, 16);
  PutLe16(&b, 1);  // PCM
  PutLe16(&b, channels);
  PutLe32(&b, rate);
  PutLe32(&b, rate * block);
  PutLe16(&b, block);
  PutLe16(&b, bits);
  PutTag(&b, "data");
  PutLe32(&b, size);
  b.insert(b.end(), data.begin(), data.end());
  if (pad != 0) b.push_back(128);
  return b;
}

// ---- Standard MIDI Files -------------------------------------------------------------------

struct SmfEvent {
  uint32_t tick = 0;
  uint8_t status = 0;  // channel status, 0xF0 / 0xF7 system exclusive, or 0xFF meta
  uint8_t d1 = 0, d2 = 0;
  uint8_t meta = 0;
  std::vector<uint8_t> data;  // of a meta or system-exclusive event
};

struct SmfTrack {
  std::vector<SmfEvent> events;
};

struct Smf {
  uint16_t format = 0, division = 0;
  std::vector<SmfTrack> tracks;
};

/// Reads a whole file strictly: a 6-byte header, as many MTrk chunks as it says and nothing
/// after them, every event complete, running status only after a channel status, each track
/// ended by end-of-track and nothing after it. Empty string when well formed, else the fault.
inline std::string ReadSmf(const std::vector<uint8_t>& b, Smf* s) {
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0) return "no MThd";
  if (Be32(&b[4]) != 6) return "header length is not 6";
  s->format = Be16(&b[8]);
  const uint16_t count = Be16(&b[10]);
  s->division = Be16(&b[12]);
  size_t pos = 14;
  for (uint16_t t = 0; t < count; ++t) {
    if (pos + 8 > b.size() || std::memcmp(&b[pos], "MTrk", 4) != 0) return "track " + std::to_string(t) + ": no MTrk";
    const size_t end = pos + 8 + Be32(&b[pos + 4]);
    if (end > b.size()) return "track " + std::to_string(t) + " runs past the file";
    size_t p = pos + 8;
    SmfTrack track;
    uint32_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    auto var = [&](uint32_t* v) {
      *v = 0;
      for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        *v = *v << 7 | (b[p] & 0x7F);
        if (!(b[p++] & 0x80)) return true;
      }
      return false;
    };
    while (p < end) {
      if (ended) return "track " + std::to_string(t) + ": events after end-of-track";
      uint32_t delta = 0;
      if (!var(&delta) || p >= end) return "track " + std::to_string(t) + ": cut short";
      tick += delta;
      SmfEvent e;
      e.tick = tick;
      const uint8_t c = b[p];
      if (c == 0xFF || c == 0xF0 || c == 0xF7) {
        ++p;
        if (c == 0xFF) {
          if (p >= end) return "cut meta";
          e.meta = b[p++];
        }
        uint32_t n = 0;
        if (!var(&n) || p + n > end) return "cut meta or sysex";
        e.status = c;
        e.data.assign(b.begin() + static_cast<std::ptrdiff_t>(p), b.begin() + static_cast<std::ptrdiff_t>(p + n));
        p += n;
        if (c == 0xFF && e.meta == 0x2F) ended = true;
      } else {
        if (c & 0x80) {
          running = c;
          ++p;
        }
        if (running < 0x80 || running >= 0xF0) return "data byte without a status";
        e.status = running;
        const int size = (running & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure
        if (p + static_cast<size_t>(size) > end) return "cut channel event";
        e.d1 = b[p++];
        if (size == 2) e.d2 = b[p++];
      }
      track.events.push_back(e);
    }
    if (!ended) return "track " + std::to_string(t) + " does not end with end-of-track";
    s->tracks.push_back(std::move(track));
    pos = end;
  }
  if (pos != b.size()) return "bytes after the last track";
  return "";
}

}  // namespace filebytes
