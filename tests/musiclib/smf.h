// Small Standard MIDI Files written in the tests, and a file system in memory with faults.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "sound_manager.h"

namespace smf {

// Writes a number as the file format stores delays and lengths: seven bits a byte, highest first,
// with 0x80 set on all but the last. 440 becomes 83 38. Five bytes are enough for 32 bits.
inline void PutVar(std::vector<uint8_t>* out, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  // The lowest seven bits come first here and go out last, so this is the byte without 0x80. A
  // value of 0 still gives one byte.
  tmp[n++] = v & 0x7F;
  while ((v >>= 7) != 0) tmp[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n > 0) out->push_back(tmp[--n]);
}

using filebytes::PutBe32;

struct Track {
  std::vector<uint8_t> bytes;
  // An event: its delta time and its bytes as they stand in the file.
  Track& Ev(uint32_t delta, std::initializer_list<uint8_t> b) {
    // The bytes are not checked or completed, so a test can leave out the status to get running
    // status, or write a broken event.
    PutVar(&bytes, delta);
    bytes.insert(bytes.end(), b);
    return *this;
  }
  // Only the low 24 bits of us are kept: 500000 is written as 07 A1 20.
  Track& Tempo(uint32_t delta, uint32_t us) {
    return Ev(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                      static_cast<uint8_t>(us)});
  }
  // The channel is merged into the status byte and has to be 0 to 15; a larger one would change
  // the kind of message.
  Track& On(uint32_t delta, uint8_t note, uint8_t ch = 0) {
    return Ev(delta, {static_cast<uint8_t>(0x90 | ch), note, 100});
  }
  Track& Off(uint32_t delta, uint8_t note, uint8_t ch = 0) {
    return Ev(delta, {static_cast<uint8_t>(0x80 | ch), note, 0});
  }
  Track& End(uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
};

// A negative length means the true size of the body. The parameter has 64 bits so that a false
// length such as 0xFFFFFF00 is not taken for a negative one.
inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body, int64_t length = -1) {
  std::vector<uint8_t> out(id, id + 4);
  PutBe32(&out, length < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(length));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> File(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
  std::vector<uint8_t> head = {static_cast<uint8_t>(format >> 8),        static_cast<uint8_t>(format),
                               static_cast<uint8_t>(tracks.size() >> 8), static_cast<uint8_t>(tracks.size()),
                               static_cast<uint8_t>(division >> 8),      static_cast<uint8_t>(division)};
  std::vector<uint8_t> out = Chunk("MThd", head);
  for (const Track& t : tracks) {
    const auto c = Chunk("MTrk", t.bytes);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// A file that cannot be opened gives an empty vector and no error here, so the test notices it
// only when it opens the song.
inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream f(std::string(ZAVO_TEST_FIXTURES) + "/musiclib/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Files by name in memory. Reads after the first `fullReads` can be cut to `shortRead`
// bytes, a read can bring nothing from a given offset on, and seeks can fail.
class MemoryFiles : public MidiFileSystem {
 public:
  struct Faults {
    int fullReads = 1 << 30;
    // With 0 reads are not cut, even after fullReads has run out.
    uint32_t shortRead = 0;
    uint32_t emptyFrom = UINT32_MAX;  // reads at or after this offset bring 0 bytes
    int seeksBeforeFailure = 1 << 30;
    bool failSize = false;
  };
  std::map<std::string, std::vector<uint8_t>> files;
  Faults faults;
  int opened = 0;  // open now

  void* Open(const char* name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    ++opened;
    // The handle points at the bytes in the map and does not copy them, so changing the entry
    // while it is open changes what is read.
    return new Handle{&it->second, 0};
  }
  bool Size(void* f, uint32_t* size) override {
    if (faults.failSize) return false;
    *size = static_cast<uint32_t>(static_cast<Handle*>(f)->data->size());
    return true;
  }
  bool Seek(void* f, uint32_t offset) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts down on each seek: with 2 the first two succeed and the later ones fail.
    if (faults.seeksBeforeFailure-- <= 0) return false;
    static_cast<Handle*>(f)->pos = offset;
    return true;
  }
  int64_t Read(void* f, uint8_t* out, uint32_t n) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto* h = static_cast<Handle*>(f);
    // Only the start of a read matters; one that begins before the offset may run past it.
    if (h->pos >= faults.emptyFrom) return 0;
    // With fullReads at 4 the first four reads see 4, 3, 2 and 1 and stay whole, and the fifth
    // sees 0 and is cut.
    if (faults.fullReads-- <= 0 && faults.shortRead != 0) n = std::min(n, faults.shortRead);
    const size_t size = h->data->size();
    // Seek accepts positions past the end, so this comparison keeps size - pos from wrapping
    // round.
    const size_t got = h->pos >= size ? 0 : std::min<size_t>(n, size - h->pos);
    std::memcpy(out, h->data->data() + h->pos, got);
    h->pos += got;
    return static_cast<int64_t>(got);
  }
  void Close(void* f) override {
    std::lock_guard<std::mutex> lock(mutex_);
    --opened;
    delete static_cast<Handle*>(f);
  }

 private:
  struct Handle {
    std::vector<uint8_t>* data;
    size_t pos;
  };
  std::mutex mutex_;
};

}  // namespace smf
