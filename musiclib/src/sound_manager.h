// The music player's record, the reader's records and the seams the tests use.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi.h"
#include "platform/window.h"

enum MusicState : int32_t {
  MUSIC_PLAYING = 0,     // loaded or playing; returned buffers are refilled while `playing`
  MUSIC_STOPPING = 100,  // a stop waits for the queued buffers to come back
  MUSIC_STOPPED = 200,   // nothing is queued
  MUSIC_ENDED = 300,     // a song without loop has no more events; its last buffer still plays
};

enum ConvertResult : int32_t {
  CONVERT_OK = 0,
  CONVERT_CORRUPT = -101,
  CONVERT_STUCK = -102,
  CONVERT_DONE = -103,
  CONVERT_BUFFER_FULL = -104,
  CONVERT_EVENT_DROPPED = -105,
};

enum : uint32_t { TRACK_ENDED = 1 };
enum : uint32_t { CONVERT_FLAG_DONE = 1, CONVERT_FLAG_ERROR = 2, CONVERT_FLAG_HELD = 4 };

constexpr uint32_t kStreamBufferBytes = 1024;
constexpr uint32_t kTrackWindowBytes = 1024;
constexpr uint32_t kStopWaitMs = 3000;
constexpr size_t kFileNameChars = 260;
constexpr const char* kMidiErrorCaption = "VARDEL MIDI ERROR";

// One track's reading state: a window of at most 1024 bytes of its chunk, refilled from the file.
struct MidiTrackState {
  uint32_t flags = 0;
  uint32_t chunk_length = 0;
  uint32_t buffer_bytes = 0;    // unread bytes left in the window
  std::vector<uint8_t> buffer;  // the window
  size_t read_pos = 0;          // next byte in the window
  uint32_t next_tick = 0;       // absolute tick of the next event
  uint8_t running_status = 0;
  uint32_t chunk_start = 0;      // file offset of the chunk's first data byte
  uint32_t next_read = 0;        // file offset of the next refill
  uint32_t file_bytes_left = 0;  // chunk bytes not yet read from the file
};

// One event as read from a track. System-exclusive and meta data are skipped, never held;
// only a tempo event keeps its (first three) bytes.
struct MidiFileEvent {
  uint32_t tick = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t length = 0;
  uint8_t tempo[3] = {0, 0, 0};
  uint32_t tempo_bytes = 0;
};

struct StreamBuffer {
  plat::MidiHeader header;
  std::unique_ptr<uint8_t[]> block;  // kStreamBufferBytes, zeroed
  uint32_t base_offset = 0;
  uint32_t capacity = kStreamBufferBytes;
  uint32_t bytes_used = 0;
  uint32_t first_tick = 0;
  int32_t over_limit = 0;
};

// The file calls of the reader.
class MidiFileSystem {
 public:
  virtual ~MidiFileSystem() = default;
  virtual void* Open(const char* name) = 0;
  virtual bool Size(void* file, uint32_t* size) = 0;
  virtual bool Seek(void* file, uint32_t offset) = 0;
  /// Bytes read (0 at the end), or -1 on an error.
  virtual int64_t Read(void* file, uint8_t* out, uint32_t count) = 0;
  virtual void Close(void* file) = 0;
};
MidiFileSystem* DefaultMidiFileSystem();

// The stream calls of the player.
struct MidiStreamApi {
  uint32_t (*open)(plat::MidiStreamHandle*, uint32_t, plat::MidiStreamCallback, void*);
  uint32_t (*setTimeDivision)(plat::MidiStreamHandle, uint32_t);
  uint32_t (*prepare)(plat::MidiStreamHandle, plat::MidiHeader*);
  uint32_t (*unprepare)(plat::MidiStreamHandle, plat::MidiHeader*);
  uint32_t (*out)(plat::MidiStreamHandle, plat::MidiHeader*);
  uint32_t (*restart)(plat::MidiStreamHandle);
  uint32_t (*stop)(plat::MidiStreamHandle);
  uint32_t (*reset)(plat::MidiStreamHandle);
  uint32_t (*close)(plat::MidiStreamHandle);
};
const MidiStreamApi& PlatformMidiStreamApi();

// Players made after these calls use the given stream and file calls (null: the real ones).
void SetMidiStreamApiForTest(const MidiStreamApi* api);
void SetMidiFileSystemForTest(MidiFileSystem* files);

struct SoundManager {
  plat::WindowHandle notify_window = 0;
  plat::MidiStreamHandle stream = 0;
  StreamBuffer stream_buffers[2];
  uint32_t file_size = 0;
  uint32_t division = 0;
  uint32_t format = 0;
  uint32_t track_count = 0;
  std::vector<MidiTrackState> tracks;
  bool tracks_open = false;  // a song file is open (the record's "tracks is not null")
  uint32_t device_id = plat::kMidiMapper;
  int32_t state = MUSIC_PLAYING;
  plat::AutoResetEvent buffer_event;
  int32_t next_buffer = 0;
  int32_t buffers_back = 0;
  int32_t loaded = 0;
  int32_t playing = 0;
  int32_t headers_prepared = 0;
  int32_t loop = 1;
  int32_t channel_volume[16] = {};
  uint32_t ticks_per_buffer = 0;
  uint32_t tempo_scale = 100;
  char file_name[kFileNameChars] = {};

  // The conversion state: one song per player.
  void* midi_file = nullptr;
  uint32_t convert_flags = 0;
  MidiFileEvent current_event;
  uint32_t last_tick = 0;
  bool pass_wrote_event = false;  // a stream event was written since the song's start

  // The callback and the exports meet under this lock; nothing waits while holding it.
  std::mutex lock;
  uint32_t buffers_queued = 0;             // queued on the stream and not handed back yet
  std::vector<std::string> pending_boxes;  // shown once the lock is released
  MidiFileSystem* files = nullptr;
  const MidiStreamApi* api = nullptr;
  uint32_t stop_wait_ms = kStopWaitMs;
};

// The reader (the caller holds m->lock).
int32_t AppOpenMidiFile(SoundManager* m, const char* file_name);
void AppCloseMidiFile(SoundManager* m);
int32_t AppFillStreamBuffer(SoundManager* m, bool first_buffer, StreamBuffer* buffer);
void AppReaderMessage(SoundManager* m, const std::string& text);

// The player.
bool AppPrepareMidiStream(SoundManager* m);
void AppFreeStreamBuffers(SoundManager* m);
void AppMidiStreamCallback(plat::MidiStreamHandle stream, plat::MidiNotice notice, void* instance,
                           plat::MidiHeader* header, uint32_t offset);
void AppReportMidiError(uint32_t code);
