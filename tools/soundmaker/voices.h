// The character voices: lines in a table, spoken by espeak-ng in the cast's voices, then
// shaped to sit with the effects (trimmed, sized by the speaker's shift, filtered, levelled,
// 8-bit 11025 Hz).
#pragma once
#include <map>
#include <string>
#include <vector>

namespace sm {

// A member of the cast as a voice: the pitch and speed are the cast's; the variant and the
// size shift are the voice's own.
struct Speaker {
  int member = 0;       // cast member: 0-15 the stage opponents, 16 the player
  std::string variant;  // espeak-ng voice variant ("f3", "m2", ...)
  double shift = 1.0;   // resampling shift after speech: > 1 smaller and quicker, < 1 bigger
  int pitch = 50;       // espeak-ng -p, 0..99, from the cast
  int speed = 175;      // espeak-ng -s, words a minute, from the cast
};

struct VoiceLine {
  int idw = 0;  // resource number 45..68
  int member = 0;
  std::string pinyin;  // what is spoken (tone numbers)
  std::string hanzi;   // the line as written
  std::string title;   // the sound test's title for it
};

struct VoiceTable {
  std::map<int, Speaker> speakers;
  std::vector<VoiceLine> lines;
};

constexpr double kMaxVoiceSeconds = 1.5;

bool LoadVoiceTable(const std::string& path, VoiceTable& table, std::string& error);

// Speaks one line and writes IDW_nn.wav into out_dir; work_dir holds the raw speech.
bool MakeVoice(const VoiceTable& table, const VoiceLine& line, const std::string& espeak, const std::string& out_dir,
               const std::string& work_dir, std::string& error);

}  // namespace sm
