// The character voices: lines in a table, spoken by espeak-ng, then shaped to sit with the
// effects (trimmed, voiced by the speaker's pitch shift, filtered, levelled, 8-bit 11025 Hz).
#pragma once
#include <map>
#include <string>
#include <vector>

namespace sm {

struct Speaker {
  std::string name;
  std::string variant;  // espeak-ng voice variant ("f3", "m2", ...)
  int pitch = 50;       // espeak-ng -p, 0..99
  int speed = 175;      // espeak-ng -s, words a minute
  double shift = 1.0;   // resampling shift after speech: > 1 smaller and quicker, < 1 bigger
};

struct VoiceLine {
  int idw = 0;          // resource number 45..68
  std::string speaker;
  std::string pinyin;   // what is spoken (tone numbers)
  std::string hanzi;    // the line as written
  std::string title;    // the sound test's title for it
};

struct VoiceTable {
  std::map<std::string, Speaker> speakers;
  std::vector<VoiceLine> lines;
};

constexpr double kMaxVoiceSeconds = 1.5;

bool LoadVoiceTable(const std::string& path, VoiceTable& table, std::string& error);

// Speaks one line and writes IDW_nn.wav into out_dir; work_dir holds the raw speech.
bool MakeVoice(const VoiceTable& table, const VoiceLine& line, const std::string& espeak,
               const std::string& out_dir, const std::string& work_dir, std::string& error);

}  // namespace sm
