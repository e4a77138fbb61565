#include "voices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "cast.h"
#include "dsp.h"
#include "wavio.h"

extern char** environ;

namespace sm {

namespace {

std::vector<std::string> SplitTabs(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool ToInt(const std::string& s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Runs a program with arguments (no shell) and waits for it.
bool Run(const std::vector<std::string>& args, std::string& error) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    error = "cannot start " + args[0];
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = args[0] + " failed";
    return false;
  }
  return true;
}

// The level of the loudest 50 ms, in dB below full scale.
double LoudestDb(const std::vector<uint8_t>& s) {
  const size_t win = static_cast<size_t>(0.05 * kOutRate);
  double best = 0;
  for (size_t at = 0; at + win <= s.size() || at == 0; at += win / 4) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = at; i < std::min(s.size(), at + win); ++i, ++n) sum += (s[i] - 128.0) * (s[i] - 128.0);
    if (n) best = std::max(best, std::sqrt(sum / static_cast<double>(n)) / 128.0);
    if (at + win >= s.size()) break;
  }
  return best > 0 ? 20 * std::log10(best) : -120.0;
}

constexpr double kVoiceLoudnessDb = -9.5;

// espeak-ng's Mandarin voice reads the line from tone-numbered pinyin (its character
// dictionary spells some characters out instead of saying them).
bool Speak(const std::string& espeak, const Speaker& sp, int speed, const std::string& pinyin, const std::string& raw,
           std::string& error) {
  return Run({espeak, "-v", "cmn-latn-pinyin+" + sp.variant, "-p", std::to_string(sp.pitch), "-s",
              std::to_string(speed), "-w", raw, pinyin},
             error);
}

// Trims, sizes, filters and levels the raw speech into the game's format.
bool Shape(const std::string& raw, const Speaker& sp, std::vector<uint8_t>& out, std::string& error) {
  std::vector<uint8_t> bytes;
  PcmSound pcm;
  if (!ReadFile(raw, bytes) || !ParseWav(bytes, pcm, error)) {
    if (error.empty()) error = "unreadable speech";
    return false;
  }
  std::remove(raw.c_str());
  // Cut the synthesiser's leading and trailing silence (20 ms kept either side).
  double peak = 0;
  for (double v : pcm.samples) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) {
    error = "the speech is silent";
    return false;
  }
  size_t first = 0, last = pcm.samples.size();
  while (first < last && std::fabs(pcm.samples[first]) < peak * 0.02) ++first;
  while (last > first && std::fabs(pcm.samples[last - 1]) < peak * 0.02) --last;
  size_t margin = static_cast<size_t>(0.02 * pcm.rate);
  first = first > margin ? first - margin : 0;
  last = std::min(pcm.samples.size(), last + margin);
  Sig speech(pcm.samples.begin() + static_cast<int64_t>(first), pcm.samples.begin() + static_cast<int64_t>(last));
  // The synthesiser also starts and stops dead around the pauses inside a line: ease the
  // sound in and out over 5 ms at each edge of a pause, so the pause does not click.
  {
    const size_t min_gap = static_cast<size_t>(0.01 * pcm.rate), ramp = static_cast<size_t>(0.005 * pcm.rate);
    const double quiet = peak * 0.002;
    size_t i = 0;
    while (i < speech.size()) {
      if (std::fabs(speech[i]) >= quiet) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < speech.size() && std::fabs(speech[j]) < quiet) ++j;
      if (j - i >= min_gap && i > 0 && j < speech.size()) {
        for (size_t k = 0; k < ramp && k < i; ++k)
          speech[i - 1 - k] *= static_cast<double>(k) / static_cast<double>(ramp);
        for (size_t k = 0; k < ramp && j + k < speech.size(); ++k)
          speech[j + k] *= static_cast<double>(k) / static_cast<double>(ramp);
      }
      i = j;
    }
  }
  // Reading the speech as if it had been recorded faster raises voice and formants together:
  // the speaker's size.
  Sig s = Resample(speech, pcm.rate * sp.shift, kSynthRate);
  // Take out the rumble, lift the consonants a little and level the syllables with a soft
  // saturating curve so the line carries over the music at the effects' peak.
  s = Highpass(s, Const(150), 0.7);
  Sig presence = Bandpass(s, Const(2800), 1.0);
  Add(s, presence, 0.35);
  // The synthesiser stops a line dead; let it die away over 40 ms instead.
  size_t tail = std::min(s.size() / 4, Samples(0.04));
  for (size_t i = 0; i < tail; ++i) {
    s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(tail));
  }
  // Lines differ in how much of their peak is a lone consonant: drive each just hard enough
  // that its loudest syllable reaches the same level, so no speaker is much quieter.
  for (double drive : {2.2, 3.0, 4.0, 5.0}) {
    out = Finish(Drive(s, drive), -3.0);
    if (LoudestDb(out) >= kVoiceLoudnessDb) break;
  }
  return true;
}

}  // namespace

bool LoadVoiceTable(const std::string& path, VoiceTable& table, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    std::string where = path + ":" + std::to_string(number) + ": ";
    if (f[0] == "speaker") {
      Speaker s;
      if (f.size() != 4 || !ToInt(f[1], s.member)) {
        error = where + "speaker MEMBER VARIANT SHIFT";
        return false;
      }
      s.variant = f[2];
      s.shift = std::atof(f[3].c_str());
      if (s.member < 0 || s.member > zavo::cast::kPlayer || s.shift < 0.7 || s.shift > 1.5) {
        error = where + "no such speaking member, or a shift outside 0.7 to 1.5";
        return false;
      }
      const zavo::cast::Member& m = zavo::cast::kMembers[s.member];
      s.pitch = std::clamp(m.voice_pitch, 0, 99);
      s.speed = std::clamp(m.voice_speed, 80, 450);
      table.speakers[s.member] = s;
    } else if (f[0] == "line") {
      VoiceLine v;
      if (f.size() != 6 || !ToInt(f[1], v.idw) || !ToInt(f[2], v.member)) {
        error = where + "line IDW MEMBER PINYIN HANZI TITLE";
        return false;
      }
      v.pinyin = f[3];
      v.hanzi = f[4];
      v.title = f[5];
      if (v.idw < 45 || v.idw > 68 || !table.speakers.count(v.member) || v.title.size() > 23) {
        error = where + "bad number, a member without a speaker line, or a title longer than 23 bytes";
        return false;
      }
      for (const VoiceLine& other : table.lines) {
        if (other.idw == v.idw) {
          error = where + "IDW_" + std::to_string(v.idw) + " given twice";
          return false;
        }
      }
      table.lines.push_back(v);
    } else {
      error = where + "unknown record " + f[0];
      return false;
    }
  }
  return true;
}

bool MakeVoice(const VoiceTable& table, const VoiceLine& line, const std::string& espeak, const std::string& out_dir,
               const std::string& work_dir, std::string& error) {
  const Speaker& sp = table.speakers.at(line.member);
  char name[16];
  std::snprintf(name, sizeof name, "IDW_%02d", line.idw);
  std::string raw = work_dir + "/" + name + ".speech.wav";
  std::vector<uint8_t> out;
  // The cast's speed first; a line that comes out too long is said again a little quicker
  // rather than cut (a slow speaker stays the slowest of the cast).
  int speed = sp.speed;
  for (int attempt = 0;; ++attempt) {
    if (!Speak(espeak, sp, speed, line.pinyin, raw, error) || !Shape(raw, sp, out, error)) {
      error = std::string(name) + ": " + error;
      return false;
    }
    const double seconds = static_cast<double>(out.size()) / kOutRate;
    if (seconds <= kMaxVoiceSeconds) break;
    if (attempt == 3) {
      char msg[128];
      std::snprintf(msg, sizeof msg, "%s: %.2f s is longer than %.1f s even at %d words a minute; shorten the line",
                    name, seconds, kMaxVoiceSeconds, speed);
      error = msg;
      return false;
    }
    speed = static_cast<int>(std::ceil(speed * seconds / (kMaxVoiceSeconds - 0.05)));
  }
  if (!WriteWav8(out_dir + "/" + name + ".wav", out, static_cast<uint32_t>(kOutRate))) {
    error = std::string("cannot write ") + name;
    return false;
  }
  std::remove(raw.c_str());
  return true;
}

}  // namespace sm
