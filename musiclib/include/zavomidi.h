/// @file zavomidi.h
/// ZAVOMIDI: plays one Standard MIDI File at a time for a window. The handle is the player's
/// address, opaque to the caller.
///
/// Calling order: AppKTSDInitSoundManager once; any number of AppKTSDMusicSelect (each
/// followed by AppKTSDMusicPlay when the song is to sound) and AppKTSDMusicStop; last
/// AppKTSDMusicStop with flag bit 0 and AppKTSDTermSoundManager.
///
/// The player posts kMsgMusicNotify (wParam 0, lParam 0) to its window when a song that does
/// not loop has played out, and sends it (wParam 1) from AppKTSDTermSoundManager while a
/// stream is open. The window answers with AppKTSDMusicStop(handle, wParam): 0 rewinds the
/// finished song (loaded, paused), 1 unloads it.
#pragma once
// Includable from C and C++: only fixed-width C types cross the boundary.
#include <stdint.h>

/// The message number of the notice above.
#define ZAVOMIDI_MSG_MUSIC_NOTIFY 0x41Eu

#ifdef __cplusplus
namespace zavomidi {
constexpr uint32_t kMsgMusicNotify = ZAVOMIDI_MSG_MUSIC_NOTIFY;
}  // namespace zavomidi

extern "C" {
#endif

/// A new player for the window, or null (the game then runs without music).
/// notify_window is a platform window handle (plat::WindowHandle, 32 bits; 0 is no window).
void* AppKTSDInitSoundManager(uint32_t notify_window);
/// Loads the named song (case-insensitive, from the current folder) at its start, paused;
/// loop non-zero plays it again from the start when it ends. A loaded song is unloaded first.
/// 1 loaded; 0 failure or null handle.
int32_t AppKTSDMusicSelect(void* handle, const char* file_name, int32_t loop);
/// 1 started; 0 nothing loaded, failure or null handle.
int32_t AppKTSDMusicPlay(void* handle);
/// flags bit 0 set: stop and unload; clear: stop and rewind. 1 done; 0 failure or null handle.
int32_t AppKTSDMusicStop(void* handle, int32_t flags);
/// Frees the player; 1, also for a null handle.
int32_t AppKTSDTermSoundManager(void* handle);

#ifdef __cplusplus
}  // extern "C"
#endif
