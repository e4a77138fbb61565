// The Standard MIDI File reader: a window of each track's chunk in memory, events read with
// running status, tracks merged by tick into 12-byte stream events, one buffer of about 60 ms
// of music at a time.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/byte_order.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "sound_manager.h"

namespace {

using plat::Be16;
using plat::Be32;
using plat::PutLe32;

// Turns a song file into stream events for the player. AppOpenMidiFile checks the header, finds
// each track's chunk and loads its first window; AppFillStreamBuffer then takes, again and again,
// the track whose next event is earliest, and packs that event into the caller's buffer. What must
// survive between fills, such as the held event, the last tick written and the flags, lives in
// SoundManager, whose lock the callers hold. The open must come before a fill, and a song's first
// fill passes first_buffer as true.
class StdioFileSystem : public MidiFileSystem {
 public:
  void* Open(const char* name) override {
    const std::string path = plat::ResolvePath(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    struct stat st {};
    // fopen can succeed on a directory, so anything but a regular file is turned away here.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
      std::fclose(f);
      return nullptr;
    }
    return f;
  }
  bool Size(void* file, uint32_t* size) override {
    struct stat st {};
    if (fstat(fileno(static_cast<FILE*>(file)), &st) != 0 || st.st_size < 0 || st.st_size >= 0xFFFFFFFFll) return false;
    *size = static_cast<uint32_t>(st.st_size);
    return true;
  }
  bool Seek(void* file, uint32_t offset) override {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), SEEK_SET) == 0;
  }
  int64_t Read(void* file, uint8_t* out, uint32_t count) override {
    FILE* f = static_cast<FILE*>(file);
    const size_t got = std::fread(out, 1, count, f);
    // fread gives 0 both at the end and on a failure; ferror tells them apart. A partial read
    // before an error still returns its bytes.
    if (got == 0 && std::ferror(f)) return -1;
    return static_cast<int64_t>(got);
  }
  void Close(void* file) override { std::fclose(static_cast<FILE*>(file)); }
};

// Reads exactly n bytes.
bool AppReadMidiFile(SoundManager* m, uint8_t* out, uint32_t n) {
  return m->files->Read(m->midi_file, out, n) == static_cast<int64_t>(n);
}

bool HasData(const MidiTrackState& t) { return t.buffer_bytes > 0 || t.file_bytes_left > 0; }
// Summed in 64 bits so that two large counts cannot wrap and make a long event look as if it fits.
uint64_t BytesLeft(const MidiTrackState& t) { return static_cast<uint64_t>(t.buffer_bytes) + t.file_bytes_left; }

// Called once the window is used up. A short read is accepted: only the bytes that came are
// counted, and the next refill carries on from there.
bool AppRefillTrackBuffer(SoundManager* m, MidiTrackState* t) {
  if (t->file_bytes_left == 0) return false;
  t->read_pos = 0;
  // The tracks share one file handle, so its position is wherever the last track read left it.
  if (!m->files->Seek(m->midi_file, t->next_read)) {
    AppReaderMessage(m, "Unable to seek to track buffer location in AppRefillTrackBuffer()!!");
    return false;
  }
  const uint32_t want = std::min<uint32_t>(t->file_bytes_left, static_cast<uint32_t>(t->buffer.size()));
  const int64_t got = m->files->Read(m->midi_file, t->buffer.data(), want);
  const uint32_t n = got > 0 ? static_cast<uint32_t>(got) : 0u;
  t->file_bytes_left -= n;
  t->next_read += n;
  t->buffer_bytes = n;
  if (got <= 0) {
    AppReaderMessage(m, "Read operation failed prematurely!!");
    return false;
  }
  return true;
}

bool AppReadTrackByte(SoundManager* m, MidiTrackState* t, uint8_t* out) {
  if (t->buffer_bytes == 0 && !AppRefillTrackBuffer(m, t)) return false;
  *out = t->buffer[t->read_pos++];
  --t->buffer_bytes;
  return true;
}

// Joins seven bits from each byte, highest first, until a byte below 0x80 ends the number: 0x83
// 0x60 gives (3 << 7) | 0x60 = 480. Running out of chunk data midway ends the track.
bool AppReadTrackVarQuantity(SoundManager* m, MidiTrackState* t, uint32_t* out) {
  if ((t->flags & TRACK_ENDED) != 0) return false;
  uint32_t value = 0;
  for (;;) {
    if (!HasData(*t)) {
      t->flags |= TRACK_ENDED;
      return false;
    }
    uint8_t b = 0;
    if (!AppReadTrackByte(m, t, &b)) return false;
    value = (value << 7) | (b & 0x7Fu);
    if (b < 0x80) break;
  }
  *out = value;
  return true;
}

// Passes over n bytes the caller knows are there, without reading those beyond the window:
// the next refill starts after them.
void SkipTrackBytes(MidiTrackState* t, uint32_t n) {
  // With 100 bytes in the window and n = 300, the window empties and next_read moves on by the
  // other 200. A larger n than BytesLeft would wrap file_bytes_left.
  const uint32_t inWindow = std::min(n, t->buffer_bytes);
  t->read_pos += inWindow;
  t->buffer_bytes -= inWindow;
  n -= inWindow;
  t->next_read += n;
  t->file_bytes_left -= n;
}

// Reads the event due at next_tick, then the delta after it, so that next_tick is ready for the
// merge to compare. False means the event cannot be used, even if its own bytes were read.
bool AppReadTrackEvent(SoundManager* m, MidiTrackState* t, MidiFileEvent* ev) {
  *ev = MidiFileEvent{};
  if ((t->flags & TRACK_ENDED) != 0 || !HasData(*t)) return false;
  uint8_t b = 0;
  if (!AppReadTrackByte(m, t, &b)) return false;
  // A first byte below 0x80 is already data: the event reuses the track's last channel status.
  // Without an earlier one there is nothing to apply it to.
  if (b < 0x80) {
    if (t->running_status == 0) return false;
    ev->status = t->running_status;
    ev->data1 = b;
    ev->length = 2;
    const uint8_t kind = ev->status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) {
      if (!HasData(*t)) {
        t->flags |= TRACK_ENDED;
        return false;
      }
      if (!AppReadTrackByte(m, t, &ev->data2)) return false;
      ev->length = 3;
    }
  } else if (b <= 0xEF) {
    ev->status = b;
    t->running_status = b;
    const uint8_t kind = b & 0xF0;
    const uint32_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    ev->length = dataBytes + 1;
    if (BytesLeft(*t) < dataBytes) {
      t->flags |= TRACK_ENDED;
      return false;
    }
    if (!AppReadTrackByte(m, t, &ev->data1)) return false;
    if (dataBytes == 2 && !AppReadTrackByte(m, t, &ev->data2)) return false;
  } else if (b == 0xF0 || b == 0xF7) {
    ev->status = b;
    if (!AppReadTrackVarQuantity(m, t, &ev->length)) return false;
    if (BytesLeft(*t) < ev->length) {
      t->flags |= TRACK_ENDED;
      return false;
    }
    // The stream never gets system-exclusive data: skipped, not held.
    SkipTrackBytes(t, ev->length);
  } else if (b == 0xFF) {
    ev->status = b;
    if (!HasData(*t)) {
      t->flags |= TRACK_ENDED;
      return false;
    }
    if (!AppReadTrackByte(m, t, &ev->data1)) return false;
    if (!AppReadTrackVarQuantity(m, t, &ev->length)) return false;
    if (ev->length > 0) {
      if (BytesLeft(*t) < ev->length) {
        t->flags |= TRACK_ENDED;
        return false;
      }
      uint32_t kept = 0;
      if (ev->data1 == 0x51) {
        kept = std::min<uint32_t>(ev->length, 3);
        for (uint32_t i = 0; i < kept; ++i) {
          if (!AppReadTrackByte(m, t, &ev->tempo[i])) return false;
        }
        ev->tempo_bytes = kept;
      }
      SkipTrackBytes(t, ev->length - kept);
    }
    // Set before the delta step below, because no delta follows an end-of-track event.
    if (ev->data1 == 0x2F) t->flags |= TRACK_ENDED;
  } else {
    return false;
  }
  ev->tick = t->next_tick;
  if ((t->flags & TRACK_ENDED) == 0) {
    uint32_t delta = 0;
    // A chunk that runs out without an end-of-track event fails here, which the fill reports as
    // CONVERT_CORRUPT.
    if (!AppReadTrackVarQuantity(m, t, &delta)) return false;
    t->next_tick += delta;
  }
  return true;
}

// Loads a track's first window and first delta, as at the open. False when it cannot.
bool StartTrack(SoundManager* m, MidiTrackState* t) {
  // The file must already stand at chunk_start: the open has just read the chunk header, and the
  // rewind seeks there.
  const uint32_t n = std::min<uint32_t>(t->chunk_length, kTrackWindowBytes);
  t->buffer.assign(n, 0);
  if (n > 0 && !AppReadMidiFile(m, t->buffer.data(), n)) return false;
  t->file_bytes_left = t->chunk_length - n;
  t->buffer_bytes = n;
  t->next_read = t->chunk_start + n;
  t->read_pos = 0;
  // Cleared before the first delta is read, since AppReadTrackVarQuantity refuses a track marked
  // as ended, as every track is at a rewind.
  t->flags = 0;
  t->running_status = 0;
  t->next_tick = 0;
  if (n == 0 && t->file_bytes_left == 0) {
    t->flags |= TRACK_ENDED;
    return true;
  }
  return AppReadTrackVarQuantity(m, t, &t->next_tick);
}

void AppRewindTracks(SoundManager* m) {
  // Ticks start again from 0; with the old value kept, the first delta of the new pass would wrap
  // below zero.
  m->last_tick = 0;
  for (MidiTrackState& t : m->tracks) {
    if (!m->files->Seek(m->midi_file, t.chunk_start) || !StartTrack(m, &t)) {
      // This track and the ones after it stay ended; the song goes on with the others.
      t.flags |= TRACK_ENDED;
      return;
    }
  }
}

// Packs one event, or returns CONVERT_BUFFER_FULL without writing it, and the caller then holds it
// for the next buffer. The other results all let the caller read on.
int32_t AppAddStreamEvent(SoundManager* m, StreamBuffer* buf, const MidiFileEvent& ev) {
  // The span is measured from the last event of the previous buffer, so the time limit cannot
  // refuse the first event of an empty buffer.
  if (buf->bytes_used == 0) buf->first_tick = m->last_tick;
  // The first event to find the limit passed is still let in and sets over_limit; the next one
  // closes the buffer.
  if (m->last_tick - buf->first_tick > m->ticks_per_buffer) {
    if (buf->over_limit != 0) {
      buf->over_limit = 0;
      return CONVERT_BUFFER_FULL;
    }
    buf->over_limit = 1;
  }
  uint32_t word = 0;
  if (ev.status < 0xF0) {
    // The status goes in the lowest byte: 0x90 0x3C 0x40 becomes 0x00403C90.
    word = ev.status | (static_cast<uint32_t>(ev.data1) << 8) | (static_cast<uint32_t>(ev.data2) << 16);
    // Volume changes ask for a position notice when played, from which AppMidiStreamCallback
    // updates channel_volume.
    if ((ev.status & 0xF0) == 0xB0 && ev.data1 == 7) word |= plat::kMidiEventCallback;
  } else if (ev.status == 0xF0 || ev.status == 0xF7) {
    return CONVERT_OK;
  } else if (ev.data1 != 0x51) {
    return CONVERT_EVENT_DROPPED;
  } else {
    // A tempo with fewer than three bytes, or of 0, would read past its data or divide by
    // zero: it is dropped and the tempo in force stays.
    if (ev.tempo_bytes < 3) return CONVERT_EVENT_DROPPED;
    const uint32_t tempo =
        (static_cast<uint32_t>(ev.tempo[0]) << 16) | (static_cast<uint32_t>(ev.tempo[1]) << 8) | ev.tempo[2];
    if (tempo == 0) return CONVERT_EVENT_DROPPED;
    // Tempo is microseconds per quarter note, so a scale of 200 turns 500000 into 250000 and plays
    // twice as fast. The cap below keeps a slowed tempo out of the event-type byte.
    const uint64_t scaled = static_cast<uint64_t>(tempo) * 100u / (m->tempo_scale != 0 ? m->tempo_scale : 100u);
    word = (static_cast<uint32_t>(plat::kMidiEventTempo) << 24) |
           static_cast<uint32_t>(std::min<uint64_t>(scaled, 0xFFFFFF));
    // Tested before ticks_per_buffer changes, so a tempo that must wait does not alter the limit
    // of the buffer it missed.
    if (buf->capacity - buf->bytes_used < plat::kMidiEventBytes) return CONVERT_BUFFER_FULL;
    // Ticks in 60 ms: division 480 at tempo 500000 gives 57. The product fits 32 bits because the
    // open refuses divisions above 0x7FFF.
    m->ticks_per_buffer = m->division * 60000u / tempo;
  }
  if (buf->capacity - buf->bytes_used < plat::kMidiEventBytes) return CONVERT_BUFFER_FULL;
  // The delta counts from the last event written: events that are dropped do not move it,
  // so later events keep their timing.
  const uint32_t delta = ev.tick - m->last_tick;
  m->last_tick = ev.tick;
  uint8_t* p = buf->block.get() + buf->base_offset + buf->bytes_used;
  PutLe32(p, delta);
  PutLe32(p + 4, 0);
  PutLe32(p + 8, word);
  buf->bytes_used += plat::kMidiEventBytes;
  m->pass_wrote_event = true;
  return CONVERT_OK;
}

bool IsEndOfTrack(const MidiFileEvent& ev) { return ev.status == 0xFF && ev.data1 == 0x2F; }

}  // namespace

MidiFileSystem* DefaultMidiFileSystem() {
  static StdioFileSystem files;
  return &files;
}

// Only queues the text, as the lock is held here; ShowPendingBoxes shows it later.
void AppReaderMessage(SoundManager* m, const std::string& text) { m->pending_boxes.push_back(text); }

// Returns 0 on success and 1 on failure, with the file closed again. A malformed header or chunk
// fails without queuing a message of its own.
int32_t AppOpenMidiFile(SoundManager* m, const char* file_name) {
  AppCloseMidiFile(m);
  m->last_tick = 0;
  m->file_size = m->division = m->format = m->track_count = 0;
  m->midi_file = m->files->Open(file_name);
  if (m->midi_file == nullptr) {
    std::string text = "Could not open \"";
    text += file_name;
    text += "\" for read.\n";
    AppReaderMessage(m, text);
    return 1;
  }
  auto fail = [&] {
    AppCloseMidiFile(m);
    return 1;
  };
  uint32_t size = 0;
  if (!m->files->Size(m->midi_file, &size)) {
    AppReaderMessage(m, "File system error on input file.\n");
    return fail();
  }
  m->file_size = size;
  uint8_t head[8];
  if (!AppReadMidiFile(m, head, 8) || std::memcmp(head, "MThd", 4) != 0) return fail();
  const uint32_t headerLength = Be32(head + 4);
  uint8_t words[6];
  if (headerLength < 6 || !AppReadMidiFile(m, words, 6)) return fail();
  m->format = Be16(words);
  m->track_count = Be16(words + 2);
  m->division = Be16(words + 4);
  // Time-code divisions are not played (and a division of 0 has no tempo to play at).
  if ((m->division & 0x8000u) != 0 || m->division == 0) return fail();
  // A header longer than six bytes is stepped over by its stated length; the usual 6 puts the
  // first track at 14.
  uint64_t pos = 8ull + headerLength;
  // Each track needs at least its 8-byte chunk header: more tracks than fit are not there.
  if (static_cast<uint64_t>(m->track_count) * 8u > size) return fail();
  if (pos > 0xFFFFFFFFull || !m->files->Seek(m->midi_file, static_cast<uint32_t>(pos))) return fail();
  m->tracks.assign(m->track_count, MidiTrackState{});
  m->tracks_open = true;
  for (MidiTrackState& t : m->tracks) {
    uint8_t chunk[8];
    if (!AppReadMidiFile(m, chunk, 8) || std::memcmp(chunk, "MTrk", 4) != 0) return fail();
    t.chunk_length = Be32(chunk + 4);
    const uint64_t start = pos + 8;
    const uint64_t end = start + t.chunk_length;
    // Offsets are stored in 32 bits, so a chunk ending beyond them is refused.
    if (end > 0xFFFFFFFFull) return fail();
    t.chunk_start = static_cast<uint32_t>(start);
    if (!StartTrack(m, &t)) return fail();
    pos = end;
    // Loading the window seldom leaves the file at the chunk's end, where the next header starts.
    if (!m->files->Seek(m->midi_file, static_cast<uint32_t>(pos))) return fail();
  }
  return 0;
}

void AppCloseMidiFile(SoundManager* m) {
  if (m->midi_file != nullptr) {
    m->files->Close(m->midi_file);
    m->midi_file = nullptr;
  }
  // Swapping with an empty vector gives the windows' memory back, which clear() need not do.
  std::vector<MidiTrackState>().swap(m->tracks);
  // Later fills now return CONVERT_STUCK; the player's Refill relies on this to stop after an
  // error.
  m->tracks_open = false;
}

// CONVERT_OK may come with a short or even empty buffer. The fill that meets the song's end still
// returns it; the following call rewinds or returns CONVERT_DONE, so no buffer spans the loop
// point.
int32_t AppFillStreamBuffer(SoundManager* m, bool first_buffer, StreamBuffer* buf) {
  if (!m->tracks_open) return CONVERT_STUCK;
  buf->bytes_used = 0;
  // Resets the conversion state only; the tracks must already stand at their start, as the open
  // leaves them.
  if (first_buffer) {
    m->convert_flags = 0;
    m->current_event = MidiFileEvent{};
    m->pass_wrote_event = false;
  }
  if ((m->convert_flags & CONVERT_FLAG_DONE) != 0) {
    if (m->loop == 0) return CONVERT_DONE;
    // A looping song that gave no event in a whole pass would send empty buffers for ever:
    // it ends as a one-shot song does.
    if (!m->pass_wrote_event) return CONVERT_DONE;
    AppRewindTracks(m);
    m->convert_flags = 0;
    m->pass_wrote_event = false;
  } else if ((m->convert_flags & CONVERT_FLAG_ERROR) != 0) {
    return CONVERT_STUCK;
  } else if ((m->convert_flags & CONVERT_FLAG_HELD) != 0) {
    m->convert_flags &= ~CONVERT_FLAG_HELD;
    // The event left over from the last fill goes in before anything new is read, or it would be
    // lost.
    if (!IsEndOfTrack(m->current_event) && AppAddStreamEvent(m, buf, m->current_event) == CONVERT_BUFFER_FULL) {
      m->convert_flags |= CONVERT_FLAG_HELD;
      return CONVERT_OK;
    }
  }
  for (;;) {
    MidiTrackState* next = nullptr;
    for (MidiTrackState& t : m->tracks) {
      if ((t.flags & TRACK_ENDED) != 0) continue;
      // The strict comparison gives ties to the earlier track: with next ticks 96, 96 and 120 the
      // first is read, so a tempo there precedes notes of later tracks on the same tick.
      if (next == nullptr || t.next_tick < next->next_tick) next = &t;
    }
    if (next == nullptr) {
      m->convert_flags |= CONVERT_FLAG_DONE;
      return CONVERT_OK;
    }
    if (!AppReadTrackEvent(m, next, &m->current_event)) {
      // The error stays until a first-buffer fill, and both callers discard what this buffer
      // already holds.
      m->convert_flags |= CONVERT_FLAG_ERROR;
      return CONVERT_CORRUPT;
    }
    // This ends one track only; the song is done when no track is left to choose.
    if (IsEndOfTrack(m->current_event)) continue;
    if (AppAddStreamEvent(m, buf, m->current_event) == CONVERT_BUFFER_FULL) {
      m->convert_flags |= CONVERT_FLAG_HELD;
      return CONVERT_OK;
    }
  }
}
