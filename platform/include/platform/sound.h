/// @file sound.h
/// The sound mixer: one audio output (44100 Hz stereo) that mixes static sound buffers made
/// from PCM data and the MIDI synthesiser (midi.h). Buffers play once from their current
/// position or loop; a buffer that reaches its end stops and rewinds to 0. Duplicates share
/// the samples of their original and have their own position, pan and state.
/// All calls are thread-safe. Without an audio device the mixer runs silently at the same
/// rate (one line on standard error), so buffers still play out and come back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window.h"

namespace plat {

constexpr uint32_t kMixerRate = 44100;  // frames a second, stereo 16-bit

/// A PCM format as a WAV "fmt " chunk gives it.
struct WaveFormat {
  uint16_t formatTag = 1;  // 1 = PCM; nothing else is played
  uint16_t channels = 1;   // 1 or 2
  uint32_t samplesPerSec = 11025;
  uint32_t avgBytesPerSec = 11025;
  uint16_t blockAlign = 1;
  uint16_t bitsPerSample = 8;  // 8 (unsigned) or 16 (signed)
};

/// Reads a "fmt " chunk's data (little endian). A 14-byte chunk has no bits-per-sample field
/// and is read as 8-bit. Fails for fewer than 14 bytes.
bool WaveFormatFromChunk(const uint8_t* data, size_t size, WaveFormat* out);

struct SoundDevice;  // the mixer as the game holds it
struct SoundBuffer;  // one voice

/// Starts the mixer when it is not running yet and returns a handle to it. Null only when no
/// mixer can be set up at all (no audio device is not such a case).
SoundDevice* SoundDeviceCreate();
/// Releases the handle; buffers made on it stay valid until released (the mixer keeps running
/// for the music).
void SoundDeviceRelease(SoundDevice* device);
/// The game's normal-priority share of the device; succeeds for a live device.
bool SoundDeviceSetCooperative(SoundDevice* device, WindowHandle window);

/// A static buffer of the given byte size in the given format, filled with silence, stopped
/// at position 0, pan 0. Null for a format the mixer cannot play or a size of 0.
SoundBuffer* SoundBufferCreate(SoundDevice* device, const WaveFormat& format, uint32_t bytes);
/// A new voice over the same samples, stopped at position 0, pan 0.
SoundBuffer* SoundBufferDuplicate(SoundDevice* device, SoundBuffer* original);
/// Stops and frees the voice. The samples go when their last voice goes. Null is ignored.
void SoundBufferRelease(SoundBuffer* buffer);

/// Gives write access to `bytes` bytes from `offset`, wrapping at the end of the buffer, as
/// one or two regions (the second is null when one suffices). Fails when bytes is 0 or larger
/// than the buffer, or the offset lies outside it.
bool SoundBufferLock(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** region1, uint32_t* size1,
                     void** region2, uint32_t* size2);
bool SoundBufferUnlock(SoundBuffer* buffer, void* region1, uint32_t size1, void* region2, uint32_t size2);

enum : uint32_t { kSoundPlayLooping = 1 };
/// Plays from the current position (once, or looping with kSoundPlayLooping). A voice that is
/// already playing goes on. Fails for a lost buffer.
bool SoundBufferPlay(SoundBuffer* buffer, uint32_t flags);
/// Stops; the position stays where it is.
bool SoundBufferStop(SoundBuffer* buffer);
bool SoundBufferSetPosition(SoundBuffer* buffer, uint32_t byteOffset);
bool SoundBufferGetPosition(SoundBuffer* buffer, uint32_t* byteOffset);

enum : uint32_t { kSoundStatusPlaying = 1, kSoundStatusLost = 2, kSoundStatusLooping = 4 };
bool SoundBufferGetStatus(SoundBuffer* buffer, uint32_t* status);
/// Pan in hundredths of a decibel, -10000 (left) to 10000 (right): the far channel is scaled
/// by 10^(-|pan|/2000), the near one stays at full level. Fails outside that range.
bool SoundBufferSetPan(SoundBuffer* buffer, int32_t pan);
bool SoundBufferGetPan(SoundBuffer* buffer, int32_t* pan);
/// Takes a lost buffer back; its samples are silent until filled again.
bool SoundBufferRestore(SoundBuffer* buffer);
uint32_t SoundBufferSize(SoundBuffer* buffer);

/// Plays a WAV file by name (resolved case-insensitively) once, centred, and returns when it
/// has played. False for a missing or unusable file.
bool PlayWaveFile(const char* name);

/// The SoundFont for the music: set before the first stream opens. Without it, the
/// environment variable ZAVO_SOUNDFONT, else the system's General MIDI SoundFonts.
void SetSoundFontPath(const char* path);
/// Music is wanted: the SoundFont is loaded on a thread of its own, after the first frame is on
/// screen. Starting a stream asks for it as well; until then no SoundFont is read.
void PrepareMusicSynth();

/// Stops the audio output and the mixer's threads; called at platform shut-down.
void SoundShutdown();

}  // namespace plat
