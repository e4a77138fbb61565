#include "voices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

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
      if (f.size() != 6 || !ToInt(f[3], s.pitch) || !ToInt(f[4], s.speed)) {
        error = where + "speaker NAME VARIANT PITCH SPEED SHIFT";
        return false;
      }
      s.name = f[1];
      s.variant = f[2];
      s.shift = std::atof(f[5].c_str());
      if (s.pitch < 0 || s.pitch > 99 || s.speed < 80 || s.speed > 450 || s.shift < 0.7 || s.shift > 1.5) {
        error = where + "speaker values out of range";
        return false;
      }
      table.speakers[s.name] = s;
    } else if (f[0] == "line") {
      VoiceLine v;
      if (f.size() != 6 || !ToInt(f[1], v.idw)) {
        error = where + "line IDW SPEAKER PINYIN HANZI TITLE";
        return false;
      }
      v.speaker = f[2];
      v.pinyin = f[3];
      v.hanzi = f[4];
      v.title = f[5];
      if (v.idw < 45 || v.idw > 68 || !table.speakers.count(v.speaker) || v.title.size() > 23) {
        error = where + "bad number, unknown speaker or title longer than 23 bytes";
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

bool MakeVoice(const VoiceTable& table, const VoiceLine& line, const std::string& espeak,
               const std::string& out_dir, const std::string& work_dir, std::string& error) {
  const Speaker& sp = table.speakers.at(line.speaker);
  char name[16];
  std::snprintf(name, sizeof name, "IDW_%02d", line.idw);
  std::string raw = work_dir + "/" + name + ".speech.wav";
  // The Mandarin voice reads the line from tone-numbered pinyin (its character dictionary
  // spells some characters out instead of saying them).
  if (!Run({espeak, "-v", "cmn-latn-pinyin+" + sp.variant, "-p", std::to_string(sp.pitch), "-s",
            std::to_string(sp.speed), "-w", raw, line.pinyin},
           error)) {
    return false;
  }
  std::vector<uint8_t> bytes;
  PcmSound pcm;
  if (!ReadFile(raw, bytes) || !ParseWav(bytes, pcm, error)) {
    error = raw + ": " + (error.empty() ? "unreadable" : error);
    return false;
  }
  // Cut the synthesiser's leading and trailing silence (20 ms kept either side).
  double peak = 0;
  for (double v : pcm.samples) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) {
    error = std::string(name) + ": the speech is silent";
    return false;
  }
  size_t first = 0, last = pcm.samples.size();
  while (first < last && std::fabs(pcm.samples[first]) < peak * 0.02) ++first;
  while (last > first && std::fabs(pcm.samples[last - 1]) < peak * 0.02) --last;
  size_t margin = static_cast<size_t>(0.02 * pcm.rate);
  first = first > margin ? first - margin : 0;
  last = std::min(pcm.samples.size(), last + margin);
  Sig speech(pcm.samples.begin() + static_cast<int64_t>(first), pcm.samples.begin() + static_cast<int64_t>(last));
  // Reading the speech as if it had been recorded faster raises voice and formants together:
  // the speaker's size.
  Sig s = Resample(speech, pcm.rate * sp.shift, kSynthRate);
  // Take out the rumble, lift the consonants a little and level the syllables with a soft
  // saturating curve so the line carries over the music at the effects' peak.
  s = Highpass(s, Const(150), 0.7);
  Sig presence = Bandpass(s, Const(2800), 1.0);
  Add(s, presence, 0.35);
  double p = 0;
  for (double v : s) p = std::max(p, std::fabs(v));
  for (double& v : s) v = std::tanh(2.2 * v / p) / std::tanh(2.2);
  // The synthesiser stops a line dead; let it die away over 40 ms instead.
  size_t tail = std::min(s.size() / 4, Samples(0.04));
  for (size_t i = 0; i < tail; ++i) {
    s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(tail));
  }
  std::vector<uint8_t> out = Finish(s, -3.0);
  double seconds = static_cast<double>(out.size()) / kOutRate;
  if (seconds > kMaxVoiceSeconds) {
    char msg[128];
    std::snprintf(msg, sizeof msg, "%s: %.2f s is longer than %.1f s; shorten the line or speed it up", name,
                  seconds, kMaxVoiceSeconds);
    error = msg;
    return false;
  }
  if (!WriteWav8(out_dir + "/" + name + ".wav", out, static_cast<uint32_t>(kOutRate))) {
    error = std::string("cannot write ") + name;
    return false;
  }
  std::remove(raw.c_str());
  return true;
}

}  // namespace sm
