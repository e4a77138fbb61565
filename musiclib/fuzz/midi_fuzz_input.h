// One fuzz input for the MIDI file reader: the bytes as a song file, opened and converted
// buffer by buffer (as a one-shot song, then as a loop), as the player would.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound_manager.h"

namespace midifuzz {

class OneFile : public MidiFileSystem {
 public:
  OneFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void* Open(const char*) override { return this; }
  bool Size(void*, uint32_t* size) override {
    *size = static_cast<uint32_t>(size_);
    return true;
  }
  bool Seek(void*, uint32_t offset) override {
    pos_ = offset;
    return true;
  }
  int64_t Read(void*, uint8_t* out, uint32_t n) override {
    const size_t got = pos_ >= size_ ? 0 : (n < size_ - pos_ ? n : size_ - pos_);
    if (got != 0) std::memcpy(out, data_ + pos_, got);
    pos_ += got;
    return static_cast<int64_t>(got);
  }
  void Close(void*) override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline void Run(const uint8_t* data, size_t size) {
  OneFile file(data, size);
  SoundManager m;
  m.files = &file;
  std::strcpy(m.file_name, "fuzz.mid");
  StreamBuffer& b = m.stream_buffers[0];
  b.block.reset(new uint8_t[kStreamBufferBytes]());
  for (int32_t loop = 0; loop < 2; ++loop) {
    m.loop = loop;
    if (AppOpenMidiFile(&m, m.file_name) != 0) return;
    // Enough fills to pass the end a few times; each fill is bounded by its buffer.
    for (int i = 0; i < 64; ++i) {
      b.base_offset = 0;
      b.capacity = kStreamBufferBytes;
      b.first_tick = 0;
      b.over_limit = 0;
      const int32_t r = AppFillStreamBuffer(&m, i == 0, &b);
      if (b.bytes_used > kStreamBufferBytes - 4 || b.bytes_used % 12 != 0) __builtin_trap();
      if (r != CONVERT_OK) break;
    }
    AppCloseMidiFile(&m);
  }
}

}  // namespace midifuzz
