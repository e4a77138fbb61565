// The music player: one MIDI stream with two 1024-byte buffers, refilled from the song file
// on the stream's callback thread while the song plays.
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/midi.h"
#include "platform/window.h"
#include "sound_manager.h"
#include "zavomidi.h"

namespace {

const MidiStreamApi kPlatformApi = {
    plat::MidiStreamOpen,          plat::MidiStreamSetTimeDivision,
    plat::MidiStreamPrepareHeader, plat::MidiStreamUnprepareHeader,
    plat::MidiStreamOut,           plat::MidiStreamRestart,
    plat::MidiStreamStop,          plat::MidiStreamReset,
    plat::MidiStreamClose,
};

std::mutex gHookMutex;
const MidiStreamApi* gApi = nullptr;
MidiFileSystem* gFiles = nullptr;

using Lock = std::unique_lock<std::mutex>;

// The reader's boxes are shown on the caller's thread with the lock released. A box asked
// for on the callback thread waits for the next call from the game: shown from there, it
// would block the callback until the window's thread serves it, while that thread may be
// waiting in a stop or a close for this very callback.
void ShowPendingBoxes(SoundManager* m) {
  std::vector<std::string> boxes;
  plat::WindowHandle owner = 0;
  {
    std::lock_guard<std::mutex> lock(m->lock);
    boxes.swap(m->pending_boxes);
    owner = m->notify_window;
  }
  for (const std::string& text : boxes)
    plat::ShowMessageBox(owner, text.c_str(), kMidiErrorCaption, plat::MessageBoxStyle::Ok);
}

bool OpenStream(SoundManager* m) {
  const uint32_t r = m->api->open(&m->stream, m->device_id, AppMidiStreamCallback, m);
  if (r != 0) {
    AppReportMidiError(r);
    m->stream = 0;
    return false;
  }
  return true;
}

void ResetBuffer(StreamBuffer* b) {
  b->base_offset = 0;
  b->capacity = kStreamBufferBytes;
  b->bytes_used = 0;
  b->first_tick = 0;
  b->over_limit = 0;
}

void FreeBlocks(SoundManager* m) {
  for (StreamBuffer& b : m->stream_buffers) {
    b.block.reset();
    b.header.data = nullptr;
  }
}

// Closes the stream with the lock released (the close waits for a running callback, which
// holds the lock), then frees the blocks: the stream never sees them freed.
void CloseStreamThenFree(SoundManager* m, Lock& lock) {
  const plat::MidiStreamHandle stream = m->stream;
  m->stream = 0;
  lock.unlock();
  if (stream != 0) {
    const uint32_t r = m->api->close(stream);
    if (r != 0) AppReportMidiError(r);
  }
  lock.lock();
  m->buffers_queued = 0;
  FreeBlocks(m);
}

// The song file, the headers and the stream go; nothing is left loaded.
void Unload(SoundManager* m, Lock& lock) {
  AppCloseMidiFile(m);
  AppFreeStreamBuffers(m);
  CloseStreamThenFree(m, lock);
  m->loaded = 0;
}

// A failed load gives back what it made; a buffer it queued goes with the stream.
void UndoFailedLoad(SoundManager* m, Lock& lock) {
  AppCloseMidiFile(m);
  AppFreeStreamBuffers(m);
  if (m->buffers_queued > 0) {
    CloseStreamThenFree(m, lock);
  } else {
    FreeBlocks(m);
  }
  m->loaded = 0;
}

void EndSong(SoundManager* m) {
  m->state = MUSIC_STOPPED;
  plat::PostAppMessage(m->notify_window, zavomidi::kMsgMusicNotify, 0, 0);
  m->buffer_event.Signal();
}

void Refill(SoundManager* m, int index) {
  StreamBuffer& b = m->stream_buffers[index];
  ResetBuffer(&b);
  const int32_t r = AppFillStreamBuffer(m, false, &b);
  if (r == CONVERT_OK) {
    b.header.bytesRecorded = b.bytes_used;
    const uint32_t q = m->api->out(m->stream, &b.header);
    if (q == 0) {
      m->next_buffer = 1 - index;
      --m->buffers_back;
      ++m->buffers_queued;
    } else {
      AppReportMidiError(q);
      AppCloseMidiFile(m);
    }
  } else if (r == CONVERT_DONE) {
    m->state = MUSIC_ENDED;
    // With the other buffer not queued (it was refused), nothing else would end the song.
    if (m->buffers_queued == 0) EndSong(m);
  } else {
    AppCloseMidiFile(m);
  }
}

}  // namespace

const MidiStreamApi& PlatformMidiStreamApi() { return kPlatformApi; }

void SetMidiStreamApiForTest(const MidiStreamApi* api) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gApi = api;
}

void SetMidiFileSystemForTest(MidiFileSystem* files) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gFiles = files;
}

void AppReportMidiError(uint32_t) {}

bool AppPrepareMidiStream(SoundManager* m) {
  if (m->stream == 0 && !OpenStream(m)) return false;
  for (StreamBuffer& b : m->stream_buffers) {
    b.block.reset(new (std::nothrow) uint8_t[kStreamBufferBytes]());
    if (!b.block) return false;
    b.header.data = b.block.get();
    b.header.bufferLength = kStreamBufferBytes;
  }
  if (AppOpenMidiFile(m, m->file_name) != 0) return false;
  for (int32_t& v : m->channel_volume) v = 100;
  uint32_t r = m->api->setTimeDivision(m->stream, m->division);
  if (r != 0) {
    AppReportMidiError(r);
    AppCloseMidiFile(m);
    return false;
  }
  m->buffers_back = 0;
  for (int i = 0; i < 2; ++i) {
    StreamBuffer& b = m->stream_buffers[i];
    ResetBuffer(&b);
    const int32_t fill = AppFillStreamBuffer(m, i == 0, &b);
    const bool finished = fill == CONVERT_DONE;
    if (fill != CONVERT_OK && !finished) {
      AppCloseMidiFile(m);
      return false;
    }
    b.header.bytesRecorded = b.bytes_used;
    if (m->headers_prepared == 0) {
      r = m->api->prepare(m->stream, &b.header);
      if (r != 0) {
        AppReportMidiError(r);
        AppCloseMidiFile(m);
        return false;
      }
    }
    r = m->api->out(m->stream, &b.header);
    if (r != 0) {
      AppReportMidiError(r);
      break;
    }
    ++m->buffers_queued;
    if (finished) break;
  }
  m->headers_prepared = 1;
  m->next_buffer = 0;
  return true;
}

void AppFreeStreamBuffers(SoundManager* m) {
  if (m->headers_prepared != 0) {
    for (StreamBuffer& b : m->stream_buffers) {
      const uint32_t r = m->api->unprepare(m->stream, &b.header);
      if (r != 0) AppReportMidiError(r);
    }
    m->headers_prepared = 0;
  }
}

void AppMidiStreamCallback(plat::MidiStreamHandle stream, plat::MidiNotice notice, void* instance,
                           plat::MidiHeader* header, uint32_t offset) {
  auto* m = static_cast<SoundManager*>(instance);
  {
    std::lock_guard<std::mutex> lock(m->lock);
    // A notice of a stream this player has already let go of changes nothing.
    if (stream != m->stream || header == nullptr) return;
    int index = -1;
    for (int i = 0; i < 2; ++i) {
      if (header == &m->stream_buffers[i].header) index = i;
    }
    if (index < 0) return;
    if (notice == plat::MidiNotice::Done) {
      if (m->buffers_queued > 0) --m->buffers_queued;
      if (m->state != MUSIC_STOPPED) {
        ++m->buffers_back;
        if (m->state == MUSIC_ENDED) {
          if (m->buffers_queued == 0) EndSong(m);
        } else if (m->state == MUSIC_STOPPING) {
          if (m->buffers_queued == 0) {
            m->state = MUSIC_STOPPED;
            m->buffer_event.Signal();
          }
        } else if (m->state == MUSIC_PLAYING && m->playing != 0) {
          Refill(m, index);
        }
      }
    } else if (notice == plat::MidiNotice::Position) {
      if (header->data != nullptr && offset + plat::kMidiEventBytes <= header->bufferLength) {
        const uint8_t* w = header->data + offset + 8;
        const uint32_t status = w[0];
        if ((status & 0xF0) == 0xB0 && w[1] == 7) m->channel_volume[status & 0x0F] = w[2] & 0x7F;
      }
    }
  }
}

// The C header passes the window as a bare 32-bit number.
static_assert(std::is_same_v<plat::WindowHandle, uint32_t>);

extern "C" {

__attribute__((visibility("default"))) void* AppKTSDInitSoundManager(plat::WindowHandle notify_window) {
  auto* m = new (std::nothrow) SoundManager;
  if (m == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lock(gHookMutex);
    m->api = gApi != nullptr ? gApi : &kPlatformApi;
    m->files = gFiles != nullptr ? gFiles : DefaultMidiFileSystem();
  }
  m->notify_window = notify_window;
  m->loaded = m->playing = m->headers_prepared = 0;
  m->loop = 1;
  m->device_id = plat::kMidiMapper;
  m->tempo_scale = 100;
  bool opened = false;
  {
    std::lock_guard<std::mutex> lock(m->lock);
    opened = OpenStream(m);
  }
  if (!opened) {
    delete m;
    return nullptr;
  }
  return m;
}

__attribute__((visibility("default"))) int32_t AppKTSDMusicSelect(void* handle, const char* file_name, int32_t loop) {
  auto* m = static_cast<SoundManager*>(handle);
  if (m == nullptr || file_name == nullptr) return 0;
  // The name field holds 259 characters; a longer name is refused rather than cut.
  if (std::strlen(file_name) >= kFileNameChars) return 0;
  ShowPendingBoxes(m);
  bool wasLoaded = false;
  {
    std::lock_guard<std::mutex> lock(m->lock);
    std::strcpy(m->file_name, file_name);
    m->loop = loop;
    wasLoaded = m->loaded != 0;
  }
  if (wasLoaded) AppKTSDMusicStop(m, 1);
  int32_t result = 0;
  {
    Lock lock(m->lock);
    // The stop above always unloads; should it not have, the old song goes before the new.
    if (m->loaded != 0) Unload(m, lock);
    if (AppPrepareMidiStream(m)) {
      m->loaded = 1;
      result = 1;
    } else {
      UndoFailedLoad(m, lock);
    }
  }
  ShowPendingBoxes(m);
  return result;
}

__attribute__((visibility("default"))) int32_t AppKTSDMusicPlay(void* handle) {
  auto* m = static_cast<SoundManager*>(handle);
  if (m == nullptr) return 0;
  ShowPendingBoxes(m);
  std::lock_guard<std::mutex> lock(m->lock);
  if (m->loaded == 0) {
    m->playing = 0;
    return 0;
  }
  m->state = MUSIC_PLAYING;
  const uint32_t r = m->api->restart(m->stream);
  if (r != 0) {
    AppReportMidiError(r);
    return 0;
  }
  m->playing = 1;
  return 1;
}

__attribute__((visibility("default"))) int32_t AppKTSDMusicStop(void* handle, int32_t flags) {
  auto* m = static_cast<SoundManager*>(handle);
  if (m == nullptr) return 0;
  ShowPendingBoxes(m);
  Lock lock(m->lock);
  if (!(m->loaded == 0 && m->playing == 0 && m->state == MUSIC_STOPPED)) {
    m->playing = 0;
    if (m->state != MUSIC_STOPPED && m->state != MUSIC_ENDED) m->state = MUSIC_STOPPING;
    const plat::MidiStreamHandle stream = m->stream;
    lock.unlock();
    uint32_t r = m->api->stop(stream);
    if (r == 0) {
      r = m->api->reset(stream);
      if (r != 0) AppReportMidiError(r);
    } else {
      AppReportMidiError(r);
    }
    if (r != 0) return 0;
    lock.lock();
    // Only buffers that are really queued are waited for: with none out, there is nothing to
    // come back and no reason to freeze for the whole time-out.
    // (A signal left from an earlier song end may wake the first wait early: one more.)
    for (int round = 0; round < 2 && m->buffers_queued > 0; ++round) {
      lock.unlock();
      const bool signalled = m->buffer_event.Wait(m->stop_wait_ms);
      lock.lock();
      if (!signalled) break;
    }
    m->state = MUSIC_STOPPED;
  }
  m->state = MUSIC_PLAYING;
  if (m->loaded != 0) Unload(m, lock);
  int32_t result = 1;
  if ((flags & 1) == 0) {
    if (AppPrepareMidiStream(m)) {
      m->loaded = 1;
    } else {
      UndoFailedLoad(m, lock);
      result = 0;
    }
  }
  lock.unlock();
  ShowPendingBoxes(m);
  return result;
}

__attribute__((visibility("default"))) int32_t AppKTSDTermSoundManager(void* handle) {
  auto* m = static_cast<SoundManager*>(handle);
  if (m == nullptr) return 1;
  bool open = false;
  plat::WindowHandle window = 0;
  {
    std::lock_guard<std::mutex> lock(m->lock);
    open = m->stream != 0;
    window = m->notify_window;
  }
  if (open) plat::SendAppMessage(window, zavomidi::kMsgMusicNotify, 1, 0);
  {
    Lock lock(m->lock);
    AppCloseMidiFile(m);
    AppFreeStreamBuffers(m);
    CloseStreamThenFree(m, lock);
  }
  ShowPendingBoxes(m);
  delete m;
  return 1;
}

}  // extern "C"
