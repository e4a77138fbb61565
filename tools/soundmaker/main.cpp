// soundmaker: writes the game's sound effects and character voices as 8-bit mono 11025 Hz WAV.
//
//   soundmaker effects --out DIR
//   soundmaker voices --table FILE --espeak PROGRAM --out DIR
//   soundmaker list
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "effects.h"
#include "voices.h"
#include "wavio.h"

namespace {

int Usage() {
  std::cerr << "usage: soundmaker effects --out DIR\n"
               "       soundmaker voices --table FILE --espeak PROGRAM --out DIR\n"
               "       soundmaker list\n";
  return 2;
}

// Creates the path one level at a time: for "a/b" it makes "a" at the slash and "a/b" at the end.
// A leading slash leaves the first part empty, so that step is skipped. Results of mkdir are
// ignored because a level may already exist; the closing stat decides whether a usable folder is
// there.
bool MakeDir(const std::string& dir) {
  std::string part;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!part.empty()) mkdir(part.c_str(), 0755);
    }
    if (i < dir.size()) part += dir[i];
  }
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int MakeEffects(const std::string& out) {
  for (const sm::Effect& e : sm::Effects()) {
    std::vector<uint8_t> samples = sm::Finish(e.make());
    if (!sm::WriteWav8(out + "/" + e.file, samples, static_cast<uint32_t>(sm::kOutRate))) {
      std::cerr << "soundmaker: cannot write " << out << "/" << e.file << "\n";
      return 1;
    }
  }
  return 0;
}

int MakeVoices(const std::string& table_path, const std::string& espeak, const std::string& out) {
  sm::VoiceTable table;
  std::string error;
  if (!sm::LoadVoiceTable(table_path, table, error)) {
    std::cerr << "soundmaker: " << error << "\n";
    return 1;
  }
  // Sized so that 68, the highest number LoadVoiceTable accepts, is a valid index.
  bool seen[69] = {};
  for (const sm::VoiceLine& l : table.lines) seen[l.idw] = true;
  // Runs before any speech is made, so a table with a missing line fails without writing a single
  // voice.
  for (int n = 45; n <= 68; ++n) {
    if (!seen[n]) {
      std::cerr << "soundmaker: " << table_path << " has no line for IDW_" << n << "\n";
      return 1;
    }
  }
  for (const sm::VoiceLine& l : table.lines) {
    // The output folder doubles as the work folder, so each raw speech file sits beside the
    // finished ones until MakeVoice removes it.
    if (!sm::MakeVoice(table, l, espeak, out, out, error)) {
      std::cerr << "soundmaker: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1], out, table, espeak;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out")
      out = v;
    else if (k == "--table")
      table = v;
    else if (k == "--espeak")
      espeak = v;
    else
      return Usage();
  }
  // Handled before the folder check because listing needs no --out.
  if (cmd == "list") {
    for (const sm::Effect& e : sm::Effects()) std::cout << e.file << "\t" << e.what << "\n";
    return 0;
  }
  if (out.empty() || !MakeDir(out)) {
    std::cerr << "soundmaker: no output folder\n";
    // A missing --out is a usage error (2); a folder that cannot be made is a run failure (1).
    return out.empty() ? Usage() : 1;
  }
  if (cmd == "effects") return MakeEffects(out);
  if (cmd == "voices" && !table.empty() && !espeak.empty()) return MakeVoices(table, espeak, out);
  return Usage();
}
