// soundlisten: renders every song and every sound effect through the game's own music
// library and mixer (headless output, a General MIDI SoundFont) into listening files, and
// prints what was measured: lengths, levels and clipping.
//
//   soundlisten --songs DIR --sounds DIR --out DIR [--soundfont SF2] [--once a,b,c]
//
// A looping song is rendered for one pass and 8 s more, so its loop point can be heard; a song
// named in --once plays once until its end message. The effects are played one after the
// other, centred, into effects.wav.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "wavio.h"
#include "zavomidi.h"

namespace {

// Shared between Proc and main: Proc needs the player to answer a notice, and main watches the
// count to learn that a song has ended.
void* gPlayer = nullptr;
int gEnded = 0;

// A notice with wParam 0 counts as the end of the song. It gets here only when Pump dispatches it,
// so the render loop must keep pumping.
intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    if (wParam == 0) ++gEnded;
    AppKTSDMusicStop(gPlayer, static_cast<int32_t>(wParam));  // as the game's window answers
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

void Pump() {
  plat::Message msg;
  while (plat::PeekAppMessage(&msg, true)) plat::DispatchAppMessage(msg);
}

// Matches the extension without regard to case and needs at least one character before it. ext
// must be four characters long, dot included. Directory order is arbitrary, so the names are
// sorted to give a repeatable order. A directory that cannot be opened gives an empty list.
std::vector<std::string> Files(const std::string& dir, const char* ext) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && strcasecmp(n.c_str() + n.size() - 4, ext) == 0) out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The length of one pass: the time of the last channel event, through the tempo changes.
double SongSeconds(const std::vector<uint8_t>& b) {
  filebytes::Smf smf;
  // A division with its top bit set counts SMPTE frames instead of ticks per quarter note, which
  // the sum below cannot use. Such files, and unreadable ones, report a length of 0.
  if (!filebytes::ReadSmf(b, &smf).empty() || smf.division == 0 || smf.division >= 0x8000) return 0;
  std::vector<std::pair<uint32_t, uint32_t>> tempos;
  uint32_t last = 0;
  for (const filebytes::SmfTrack& t : smf.tracks) {
    for (const filebytes::SmfEvent& e : t.events) {
      if (e.status == 0xFF && e.meta == 0x51 && e.data.size() == 3) {
        // Three bytes, highest first, in microseconds per quarter note: 07 A1 20 is 500000.
        tempos.push_back({e.tick, static_cast<uint32_t>(e.data[0] << 16 | e.data[1] << 8 | e.data[2])});
      } else if (e.status < 0xF0) {
        // Only channel events extend the length, so a late end-of-track marker or other meta event
        // does not.
        last = std::max(last, e.tick);
      }
    }
  }
  const uint32_t division = smf.division;
  // Tempo changes may come from several tracks, so they are put in time order before the walk.
  std::sort(tempos.begin(), tempos.end());
  double s = 0;
  // Until the first tempo event a MIDI file runs at 500000 microseconds per quarter note, or 120
  // beats a minute.
  uint32_t at = 0, tempo = 500000;
  for (const auto& [t, v] : tempos) {
    if (t >= last) break;
    // Adds the stretch that ran at the old tempo before switching. With division 480, 960 ticks at
    // 500000 make 1 s; if the tempo then becomes 1000000, a last event at tick 1440 adds another 1
    // s.
    s += static_cast<double>(t - at) * tempo / 1e6 / division;
    at = t;
    tempo = v;
  }
  return s + static_cast<double>(last - at) * tempo / 1e6 / division;
}

// Keeps running totals, so Add may be called repeatedly. Both channels go into the same figures,
// and from lets it measure only the newest part of a longer recording.
struct Levels {
  double peak = 0, sum_sq = 0;
  size_t samples = 0, clipped = 0;
  void Add(const std::vector<int16_t>& v, size_t from = 0) {
    for (size_t i = from; i < v.size(); ++i) {
      const double a = std::fabs(v[i] / 32768.0);
      peak = std::max(peak, a);
      sum_sq += a * a;
      // Counts samples that sit on either 16-bit limit.
      clipped += v[i] == 32767 || v[i] == -32768;
    }
    samples += v.size() - from;
  }
  // Silence has no logarithm, so it reads as -120. Half of full scale gives about -6.0.
  static double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120.0; }
  std::string Text() const {
    char t[96];
    std::snprintf(t, sizeof t, "peak %.1f dBFS, rms %.1f dBFS, clipped %zu", Db(peak),
                  Db(samples ? std::sqrt(sum_sq / static_cast<double>(samples)) : 0), clipped);
    return t;
  }
};

// Takes a count of values, not frames: stereo has two per frame.
double Seconds(size_t interleaved) { return static_cast<double>(interleaved) / 2 / plat::kMixerRate; }

// The "fmt " and "data" chunks of a WAV image, inside its bytes.
bool WavChunks(const std::vector<uint8_t>& b, plat::WaveFormat* fmt, const uint8_t** data, uint32_t* size) {
  std::vector<filebytes::RiffChunk> chunks;
  if (!filebytes::RiffChunks(b, "WAVE", &chunks)) return false;
  bool have_fmt = false;
  *data = nullptr;
  for (const filebytes::RiffChunk& c : chunks) {
    // A chunk cut short by the end of the file rejects the whole file, so the caller can copy size
    // bytes from data. That pointer leads into b, which must stay alive and unchanged while it is
    // used.
    if (c.available < c.length) return false;
    if (c.id == "fmt ") have_fmt = plat::WaveFormatFromChunk(&b[c.body], c.length, fmt);
    if (c.id == "data") {
      *data = &b[c.body];
      *size = c.length;
    }
  }
  return have_fmt && *data != nullptr && *size > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string songs, sounds, out, soundfont;
  std::set<std::string> once;
  // Options come in pairs of name and value. An unknown name is skipped together with its value,
  // and a last name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--songs")
      songs = v;
    else if (k == "--sounds")
      sounds = v;
    else if (k == "--out")
      out = v;
    else if (k == "--soundfont")
      soundfont = v;
    else if (k == "--once") {
      std::stringstream s(v);
      // Names are compared with the file name without its extension.
      for (std::string n; std::getline(s, n, ',');) once.insert(n);
    }
  }
  if (songs.empty() || sounds.empty() || out.empty()) {
    std::fprintf(stderr, "usage: soundlisten --songs DIR --sounds DIR --out DIR [--soundfont SF2] [--once a,b]\n");
    return 2;
  }
  if (soundfont.empty()) {
    // Takes the first of these that exists. If neither does, the path stays empty and the run goes
    // on.
    for (const char* f : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
      if (plat::FileExists(f)) {
        soundfont = f;
        break;
      }
    }
  }
  if (!plat::PlatformInit(plat::BackendKind::Headless)) {
    std::fprintf(stderr, "soundlisten: the platform did not start\n");
    return 1;
  }
  plat::SetSoundFontPath(soundfont.c_str());
  plat::RegisterWindowClass("soundlisten", Proc, 1);
  const plat::WindowHandle window = plat::CreateAppWindow("soundlisten", "soundlisten", 640, 480);
  // The window must exist first, since the player is given it and its notices arrive there.
  gPlayer = AppKTSDInitSoundManager(window);
  if (gPlayer == nullptr) {
    std::fprintf(stderr, "soundlisten: no music player\n");
    return 1;
  }
  std::FILE* summary = std::fopen((out + "/summary.txt").c_str(), "w");
  // Prints each line and also writes it to the summary, if that file could be opened.
  auto report = [&](const std::string& line) {
    std::printf("%s\n", line.c_str());
    if (summary) std::fprintf(summary, "%s\n", line.c_str());
  };
  report("soundfont " + soundfont);
  int failures = 0;

  for (const std::string& file : Files(songs, ".mid")) {
    const std::string stem = file.substr(0, file.size() - 4);
    const std::string path = songs + "/" + file;
    std::vector<uint8_t> bytes;
    sm::ReadFile(path, bytes);
    const double pass = SongSeconds(bytes);
    const bool loops = once.count(stem) == 0;
    // Clears what the previous song left, both the end count and any message boxes, so that what
    // is collected after the render belongs to this song.
    gEnded = 0;
    plat::headless::TakeMessageBoxes();
    if (AppKTSDMusicSelect(gPlayer, path.c_str(), loops ? 1 : 0) != 1 || AppKTSDMusicPlay(gPlayer) != 1) {
      report(stem + ": does not play");
      ++failures;
      continue;
    }
    std::vector<int16_t> pcm;
    // The 240 s cap stops a one-time song whose end message never comes.
    const double limit = loops ? pass + 8.0 : 240.0;
    double ended = -1;
    while (Seconds(pcm.size()) < limit) {
      // Renders a tenth of a second, then lets the notices arrive and be handled. Time is counted
      // in rendered audio, not by the clock, so the reported end is accurate to about one such
      // block.
      plat::headless::RenderAudio(plat::kMixerRate / 10, &pcm);
      plat::headless::WaitMidiNotices();
      Pump();
      if (!loops && gEnded > 0) {
        if (ended < 0) ended = Seconds(pcm.size());
        // Two more seconds are kept after the end message so the last notes can ring out.
        if (Seconds(pcm.size()) > ended + 2.0) break;
      }
    }
    AppKTSDMusicStop(gPlayer, 1);
    const auto boxes = plat::headless::TakeMessageBoxes();
    Levels lv;
    lv.Add(pcm);
    char end_text[48] = "";
    if (!loops && ended < 0) std::snprintf(end_text, sizeof end_text, ", never ended");
    if (!loops && ended >= 0) std::snprintf(end_text, sizeof end_text, ", ended at %.1f s", ended);
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %s, pass %.1f s%s, %s%s", stem.c_str(), loops ? "loops" : "once ", pass,
                  end_text, lv.Text().c_str(), boxes.empty() ? "" : ", with a message box");
    report(line);
    // A message box, a clipped sample or a missing end fails the song, but its file is still
    // written for listening.
    if (!boxes.empty() || lv.clipped > 0 || (!loops && ended < 0)) ++failures;
    if (!sm::WriteWav16Stereo(out + "/" + stem + ".wav", pcm, plat::kMixerRate)) ++failures;
  }
  AppKTSDTermSoundManager(gPlayer);
  gPlayer = nullptr;

  // The effects, each centred and followed by a short pause, in one reel.
  plat::SoundDevice* device = plat::SoundDeviceCreate();
  std::vector<int16_t> reel;
  for (const std::string& file : Files(sounds, ".wav")) {
    std::vector<uint8_t> bytes;
    plat::WaveFormat fmt;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!sm::ReadFile(sounds + "/" + file, bytes) || !WavChunks(bytes, &fmt, &data, &size)) {
      report(file + ": unreadable");
      ++failures;
      continue;
    }
    plat::SoundBuffer* voice = device ? plat::SoundBufferCreate(device, fmt, size) : nullptr;
    void *r1 = nullptr, *r2 = nullptr;
    uint32_t s1 = 0, s2 = 0;
    // The lock may hand back the buffer in two pieces. The sound is then split: the first s1 bytes
    // go to r1 and the rest to r2.
    if (voice == nullptr || !plat::SoundBufferLock(voice, 0, size, &r1, &s1, &r2, &s2)) {
      report(file + ": the mixer refused it");
      ++failures;
      plat::SoundBufferRelease(voice);
      continue;
    }
    std::memcpy(r1, data, s1);
    if (r2) std::memcpy(r2, data + s1, s2);
    plat::SoundBufferUnlock(voice, r1, s1, r2, s2);
    const size_t from = reel.size();
    plat::SoundBufferPlay(voice, 0);
    uint32_t status = plat::kSoundStatusPlaying;
    // Plays until the voice stops, or for 5 s at most. Small blocks keep the measured length close
    // to the real one, and a failed status query also ends the wait.
    while ((status & plat::kSoundStatusPlaying) && Seconds(reel.size() - from) < 5.0) {
      plat::headless::RenderAudio(441, &reel);
      if (!plat::SoundBufferGetStatus(voice, &status)) status = 0;
    }
    // Length and levels are taken before the quarter-second pause is added, so the pause counts in
    // neither.
    const double played = Seconds(reel.size() - from);
    Levels lv;
    lv.Add(reel, from);
    plat::headless::RenderAudio(plat::kMixerRate / 4, &reel);
    plat::SoundBufferRelease(voice);
    char line[160];
    std::snprintf(line, sizeof line, "%-11s %.3f s, %s", file.c_str(), played, lv.Text().c_str());
    report(line);
    if (lv.clipped > 0) ++failures;
  }
  if (device) plat::SoundDeviceRelease(device);
  if (!sm::WriteWav16Stereo(out + "/effects.wav", reel, plat::kMixerRate)) ++failures;
  if (summary) std::fclose(summary);
  plat::DestroyAppWindow(window);
  plat::PlatformShutdown();
  // One or more failures anywhere give exit code 1, although the run carries on past them; wrong
  // usage gives 2.
  return failures == 0 ? 0 : 1;
}
