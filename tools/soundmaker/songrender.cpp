// songrender: plays a Standard MIDI File through FluidSynth into a 16-bit stereo WAV, the way
// the game's music library streams it (tracks merged by tick, only channel and tempo events
// sent, a loop restarting right after the last event sent), so a listening file also shows
// how the loop point sounds.
//
//   songrender --soundfont SF2 --out OUT.wav [--passes N] SONG.mid
//
// Prints one line of measurements: the length of a pass, the gap at the loop point, the peak
// and RMS level of the render and how many samples clipped.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "wavio.h"

namespace {

// One event the synthesiser or the clock needs. Tempo can share the status field because channel
// statuses stop at 0xEF, so 0xFF cannot collide with one.
struct Event {
  uint32_t tick = 0;
  uint32_t track = 0;
  uint32_t order = 0;
  uint8_t status = 0;  // channel status, or 0xFF for tempo
  uint8_t d1 = 0, d2 = 0;
  uint32_t tempo = 0;
};

struct Song {
  uint32_t division = 0;
  std::vector<Event> events;  // merged, only what the stream carries
};

uint32_t Be32(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]); }

// Collects the channel and tempo events of each track with absolute ticks, then merges them into
// one list. On failure it returns false with the reason in error, and song may already hold part
// of the events.
bool ParseSong(const std::vector<uint8_t>& b, Song& song, std::string& error) {
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0 || Be32(&b[4]) < 6) {
    error = "no MThd header";
    return false;
  }
  uint32_t tracks = static_cast<uint32_t>(b[10] << 8 | b[11]);
  song.division = static_cast<uint32_t>(b[12] << 8 | b[13]);
  // The top bit marks time-code division, which the tick arithmetic in main cannot use; zero would
  // make it divide by zero.
  if (song.division == 0 || song.division >= 0x8000) {
    error = "division must be ticks per quarter note";
    return false;
  }
  // Uses the header's own length, so a header longer than six bytes is still stepped over
  // correctly.
  size_t pos = 8 + Be32(&b[4]);
  for (uint32_t t = 0; t < tracks; ++t) {
    if (pos + 8 > b.size() || std::memcmp(&b[pos], "MTrk", 4) != 0) {
      error = "missing MTrk chunk";
      return false;
    }
    size_t len = Be32(&b[pos + 4]);
    size_t p = pos + 8, end = p + len;
    if (end > b.size()) {
      error = "track runs past the file";
      return false;
    }
    uint32_t tick = 0, order = 0;
    uint8_t running = 0;
    bool ended = false;
    // Reads a variable-length number, seven bits a byte with the high bit meaning more follow:
    // 0x81 0x00 gives 1 << 7 | 0 = 128. It fails at the end of the track or when the fifth byte
    // still asks for another.
    auto var = [&](uint32_t& v) {
      v = 0;
      for (int i = 0; i < 5; ++i) {
        if (p >= end) return false;
        uint8_t c = b[p++];
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) return true;
      }
      return false;
    };
    // A truncated event breaks out of this loop with ended still false, so the check after it
    // reports the track as lacking its end.
    while (p < end && !ended) {
      uint32_t delta = 0;
      if (!var(delta)) break;
      tick += delta;
      if (p >= end) break;
      uint8_t c = b[p];
      Event e;
      e.tick = tick;
      e.track = t;
      if (c == 0xFF) {
        if (p + 2 > end) break;
        uint8_t type = b[p + 1];
        p += 2;
        uint32_t n = 0;
        if (!var(n) || p + n > end) break;
        if (type == 0x2F) ended = true;
        if (type == 0x51 && n == 3) {
          e.status = 0xFF;
          e.tempo = static_cast<uint32_t>(b[p] << 16 | b[p + 1] << 8 | b[p + 2]);
          // A tempo of zero is dropped, since it would stop the clock for the ticks that follow.
          if (e.tempo) {
            e.order = order++;
            song.events.push_back(e);
          }
        }
        // Steps over the body of every meta event, including the types not kept.
        p += n;
      } else if (c == 0xF0 || c == 0xF7) {
        ++p;
        uint32_t n = 0;
        if (!var(n) || p + n > end) break;
        p += n;
      } else {
        // A byte with the high bit set is a new status. Otherwise the previous status still
        // applies, and this byte stays unread to become the first data byte.
        if (c & 0x80) {
          running = c;
          ++p;
        }
        if (!running || running >= 0xF0) {
          error = "data byte without a status";
          return false;
        }
        e.status = running;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        int size = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
        if (p + static_cast<size_t>(size) > end) break;
        e.d1 = b[p++];
        if (size == 2) e.d2 = b[p++];
        e.order = order++;
        song.events.push_back(e);
      }
    }
    if (!ended) {
      error = "track " + std::to_string(t) + " has no end-of-track event";
      return false;
    }
    // Goes by the chunk length rather than the read position, so bytes after the end-of-track
    // event do not upset the next track.
    pos = end;
  }
  // Events at the same tick play in track order. The stable sort keeps file order within a track,
  // so a program change written before a note at the same tick still comes first.
  std::stable_sort(song.events.begin(), song.events.end(), [](const Event& a, const Event& c) {
    if (a.tick != c.tick) return a.tick < c.tick;
    return a.track < c.track;
  });
  return true;
}

void Send(fluid_synth_t* synth, const Event& e) {
  int ch = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, e.d1); break;
    case 0x90:
      // A note-on with velocity zero is a note-off by MIDI convention.
      if (e.d2) fluid_synth_noteon(synth, ch, e.d1, e.d2);
      else fluid_synth_noteoff(synth, ch, e.d1);
      break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, e.d1, e.d2); break;
    case 0xB0: fluid_synth_cc(synth, ch, e.d1, e.d2); break;
    case 0xC0: fluid_synth_program_change(synth, ch, e.d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, e.d1); break;
    // Joins two seven-bit halves, low first: 0x00 and 0x40 give 64 << 7 = 8192, the centre
    // position.
    case 0xE0: fluid_synth_pitch_bend(synth, ch, e.d1 | e.d2 << 7); break;
    default: break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string sf2, out, in;
  int passes = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--soundfont" && i + 1 < argc) sf2 = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--passes" && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else in = a;
  }
  if (sf2.empty() || out.empty() || in.empty()) {
    std::cerr << "usage: songrender --soundfont SF2 --out OUT.wav [--passes N] SONG.mid\n";
    return 2;
  }
  std::vector<uint8_t> bytes;
  Song song;
  std::string error;
  if (!sm::ReadFile(in, bytes) || !ParseSong(bytes, song, error)) {
    std::cerr << "songrender: " << in << ": " << (error.empty() ? "unreadable" : error) << "\n";
    return 1;
  }
  // The loop gap below reads the first event, so the list must not be empty.
  if (song.events.empty()) {
    std::cerr << "songrender: " << in << ": no events\n";
    return 1;
  }

  constexpr int kRate = 44100;
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, sf2.c_str(), 1) == FLUID_FAILED) {
    std::cerr << "songrender: cannot load " << sf2 << "\n";
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return 1;
  }
  fluid_synth_system_reset(synth);

  std::vector<int16_t> frames;
  std::vector<float> left(512), right(512);
  double clock = 0;    // seconds of music scheduled so far
  size_t rendered = 0; // frames rendered so far
  double peak = 0, sum_sq = 0;
  size_t clipped = 0;
  // Renders up to an absolute time instead of adding a duration, so rounding to whole frames does
  // not build up over a long song. Blocks are limited to the 512 frames the buffers hold: 1000
  // frames become 512 and 488.
  auto render_to = [&](double seconds) {
    size_t target = static_cast<size_t>(std::llround(seconds * kRate));
    while (rendered < target) {
      int n = static_cast<int>(std::min<size_t>(512, target - rendered));
      fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
      for (int i = 0; i < n; ++i) {
        for (float v : {left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]}) {
          double a = std::fabs(v);
          peak = std::max(peak, a);
          sum_sq += static_cast<double>(v) * v;
          // Counts samples per channel, so one overloaded frame can add two.
          if (a >= 1.0) ++clipped;
          // Positive full scale has no 16-bit value, so 1.0 is held to 32767 while -1.0 becomes
          // -32768. Left and right are pushed in turn, giving the interleaved order
          // WriteWav16Stereo writes.
          frames.push_back(static_cast<int16_t>(std::lround(std::clamp(static_cast<double>(v), -1.0, 32767.0 / 32768.0) * 32768.0)));
        }
      }
      rendered += static_cast<size_t>(n);
    }
  };

  // Kept outside the pass loop, so a later pass starts at whatever tempo the previous one ended
  // with.
  uint32_t tempo = 500000;  // the stream opens at 120 beats a minute
  double pass_seconds = 0, gap_seconds = 0;
  for (int pass = 0; pass < passes; ++pass) {
    double pass_start = clock;
    uint32_t last = 0;  // ticks are counted from the last event sent, as the stream does
    for (const Event& e : song.events) {
      // The wait before an event runs at the tempo in force before it. With 480 ticks a quarter
      // and tempo 500000, 240 ticks add 240 * 500000 / (1e6 * 480) = 0.25 s, or 11025 frames.
      clock += static_cast<double>(e.tick - last) * tempo / (1e6 * song.division);
      last = e.tick;
      // Sound up to this moment must be rendered before the event is sent, or the event would be
      // heard too early.
      render_to(clock);
      if (e.status == 0xFF) tempo = e.tempo;
      else Send(synth, e);
    }
    if (pass == 0) {
      pass_seconds = clock - pass_start;
      // The silence a repeat adds before its first event, timed at the tempo the pass ended on. A
      // first event at tick 480 of 480 a quarter, at tempo 500000, gives 0.5 s; one at tick 0
      // gives none.
      gap_seconds = static_cast<double>(song.events.front().tick) * tempo / (1e6 * song.division);
    }
  }
  render_to(clock + 2.0);  // let the last notes ring out
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  if (!sm::WriteWav16Stereo(out, frames, kRate)) {
    std::cerr << "songrender: cannot write " << out << "\n";
    return 1;
  }
  // Frames holds one entry per channel sample, matching what sum_sq added up.
  double rms = frames.empty() ? 0 : std::sqrt(sum_sq / static_cast<double>(frames.size()));
  // Full scale is 0 dB and 0.5 about -6 dB; silence has no logarithm, so it prints as -999.
  auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -999.0; };
  std::printf("%s: pass %.2f s, loop gap %.3f s, peak %.1f dBFS, rms %.1f dBFS, clipped %zu\n", in.c_str(),
              pass_seconds, gap_seconds, db(peak), db(rms), clipped);
  return 0;
}
