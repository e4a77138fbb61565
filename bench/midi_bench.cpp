// Plays a song through the music library on the headless output and prints the largest gap
// between the frame at which any event reached the synthesiser and its ideal time from the
// song's tempo map (as an independent reader gave it: the song's .events.txt beside it), and
// how fast the song was rendered. Usage: midi_bench [song.mid] [SoundFont or "none"]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "zavomidi.h"

namespace {

// One line of the .events.txt file. The tick counts from the start of the song, not from the
// previous event.
struct Expected {
  uint64_t tick;
  bool tempo;
  uint32_t value;  // the tempo, or status | data1 << 8 | data2 << 16
};

// Proc sets this when the music notice arrives with wParam 0; the render loop in main polls it,
// and has to keep dispatching messages to see the change.
bool gEnded = false;
intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify && wParam == 0) gEnded = true;
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string song =
      argc > 1 && argv[1][0] != '\0' ? argv[1] : std::string(ZAVO_SOURCE_DIR) + "/tests/fixtures/musiclib/long.mid";
  const std::string font = argc > 2 ? argv[2] : "none";
  // Drops the four characters of ".mid": "a/long.mid" becomes "a/long.events.txt".
  std::string events = song.substr(0, song.size() - 4) + ".events.txt";
  std::ifstream in(events);
  if (!in) {
    std::fprintf(stderr, "midi_bench: %s is missing\n", events.c_str());
    return 1;
  }
  uint32_t division = 0;
  std::vector<Expected> expect;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#", 0) == 0) {
      const size_t at = line.find("division ");
      // 9 is the length of "division ", so "# division 480" yields 480, the ticks in a quarter
      // note.
      if (at != std::string::npos) division = static_cast<uint32_t>(std::atoi(line.c_str() + at + 9));
      continue;
    }
    std::istringstream s(line);
    Expected e{};
    std::string a, b, c;
    // After the tick comes either "tempo" with a decimal value or three hexadecimal bytes. "96 90
    // 3c 64" gives tick 96 and value 0x643c90. All three bytes must be there, since stoul throws
    // on empty text.
    s >> e.tick >> a;
    if (a == "tempo") {
      s >> e.value;
      e.tempo = true;
    } else {
      s >> b >> c;
      e.value = static_cast<uint32_t>(std::stoul(a, nullptr, 16) | std::stoul(b, nullptr, 16) << 8 |
                                      std::stoul(c, nullptr, 16) << 16);
    }
    expect.push_back(e);
  }
  // The division is a divisor in the timing sum below, so zero has to stop the run here.
  if (division == 0 || expect.empty()) {
    std::fprintf(stderr, "midi_bench: no division or no events in %s\n", events.c_str());
    return 1;
  }

  plat::PlatformInit(plat::BackendKind::Headless);
  plat::SetSoundFontPath(font == "none" ? "" : font.c_str());
  plat::RegisterWindowClass("midi bench", Proc, 1);
  const plat::WindowHandle window = plat::CreateAppWindow("midi bench", "bench", 640, 480);
  void* h = AppKTSDInitSoundManager(window);
  if (h == nullptr || AppKTSDMusicSelect(h, song.c_str(), 0) != 1) {
    std::fprintf(stderr, "midi_bench: cannot load %s\n", song.c_str());
    return 1;
  }
  // Throws away whatever was recorded during loading, so that the first event played lines up with
  // the first one expected.
  plat::headless::TakeMidiEvents();
  // Recorded frames count from the start of the output, not of the song, so this offset is added
  // to each ideal time.
  const uint64_t start = plat::headless::AudioFramesRendered();
  AppKTSDMusicPlay(h);
  const auto t0 = std::chrono::steady_clock::now();
  // Stops at the end notice, or after an hour of rendered audio if none comes.
  while (!gEnded && plat::headless::AudioFramesRendered() - start < plat::kMixerRate * 3600ull) {
    // Renders a tenth of a second at a time; the messages handled in between let the end notice
    // reach Proc.
    plat::headless::RenderAudio(plat::kMixerRate / 10, nullptr);
    plat::Message m;
    while (plat::PeekAppMessage(&m, true)) plat::DispatchAppMessage(m);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto played = plat::headless::TakeMidiEvents();
  const double songSeconds = static_cast<double>(plat::headless::AudioFramesRendered() - start) / plat::kMixerRate;

  // Ideal times from the tempo map: microseconds summed exactly per tempo segment.
  double worstFrames = 0;
  size_t worstAt = 0;
  size_t mismatched = 0;
  uint64_t segmentTick = 0;
  double segmentMicros = 0;
  // Standard MIDI files play at 500000 us a quarter note, 120 beats a minute, until their first
  // tempo event.
  uint32_t tempo = 500000;
  // Events are paired by position, up to the shorter list; a difference in length shows in the
  // exit code.
  for (size_t i = 0; i < expect.size() && i < played.size(); ++i) {
    const Expected& e = expect[i];
    // With division 480 and tempo 500000, an event 240 ticks into the segment falls 250000 us
    // after its start, a quarter of kMixerRate in frames.
    const double micros = segmentMicros + static_cast<double>(e.tick - segmentTick) * tempo / division;
    const double ideal = static_cast<double>(start) + micros * plat::kMixerRate / 1e6;
    const double gap = std::fabs(static_cast<double>(played[i].frame) - ideal);
    if (gap > worstFrames) {
      worstFrames = gap;
      worstAt = i;
    }
    // Tempo changes are recorded with a marker bit pattern added, so the expected value needs it
    // too.
    const uint32_t want = e.tempo ? (plat::headless::kMidiTempoRecord | e.value) : e.value;
    if (played[i].message != want) ++mismatched;
    // A tempo event is itself timed by the old tempo; only then does it open a new segment.
    // Updating before the sum above would misplace it.
    if (e.tempo) {
      segmentMicros = micros;
      segmentTick = e.tick;
      tempo = e.value;
    }
  }
  std::printf("song %s: %zu events expected, %zu played, %zu differ\n", song.c_str(), expect.size(), played.size(),
              mismatched);
  std::printf("largest timing gap: %.2f frames = %.4f ms (event %zu); goal under 0.1 ms\n", worstFrames,
              worstFrames * 1000.0 / plat::kMixerRate, worstAt);
  std::printf("rendered %.1f s of music in %.3f s (%.0fx real time)%s\n", songSeconds, wall, songSeconds / wall,
              font == "none" ? " without a synthesiser" : "");
  AppKTSDMusicStop(h, 1);
  AppKTSDTermSoundManager(h);
  // Returns 2 when a message or the number of events differs. The timing gap is only printed and
  // does not affect the result.
  return mismatched == 0 && played.size() == expect.size() ? 0 : 2;
}
