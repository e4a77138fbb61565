// The generated sound effects and voices: the format the game loads, length limits of each
// use, levels and clean ends, the rising chain series, that the effects are told apart, that
// the resource script names them all, and that making them again gives the same bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace {

// Reads the generated WAV files and checks them as data, as sound and against outside tools.
// ParseWav turns a file's bytes into a Wav or a reason for refusing it, and AllSounds supplies the
// files and length limits that several tests walk. Levels are measured as distances from 128, the
// silent value; DominantHz and Fingerprint add pitch and likeness. The last tests compare with the
// resource script, a second soundmaker run in a temporary folder, and soxi.
const std::string kDir = std::string(ZAVO_GEN_DIR) + "/sounds/";

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using filebytes::Le16;
using filebytes::Le32;
using filebytes::RiffChunk;

// Strict reading of the layout the game's loader expects: RIFF, WAVE, a 16-byte PCM "fmt "
// chunk, then "data", and nothing that disagrees with the sizes.
struct Wav {
  uint16_t format = 0, channels = 0, bits = 0, block = 0;
  uint32_t rate = 0, byte_rate = 0;
  std::vector<uint8_t> samples;
};

// Returns an empty string when the file is accepted, else the reason. A refusal at the data chunk
// leaves w with its format fields already set.
std::string ParseWav(const std::vector<uint8_t>& b, Wav* w) {
  // The RIFF header takes 12 bytes, the fmt chunk 8 + 16 and the data header 8, 44 in all.
  if (b.size() < 44) return "shorter than a WAV header";
  std::vector<filebytes::RiffChunk> chunks;
  if (!filebytes::RiffChunks(b, "WAVE", &chunks)) return "not RIFF/WAVE";
  // The RIFF length leaves out its own first 8 bytes: a file of 1044 bytes must say 1036.
  if (Le32(&b[4]) + 8 != b.size()) return "RIFF length disagrees with the file size";
  if (chunks[0].id != "fmt " || chunks[0].length != 16) return "no 16-byte fmt chunk first";
  const uint8_t* f = &b[chunks[0].body];
  w->format = Le16(f);
  w->channels = Le16(f + 2);
  w->rate = Le32(f + 4);
  w->byte_rate = Le32(f + 8);
  w->block = Le16(f + 12);
  w->bits = Le16(f + 14);
  if (chunks.size() < 2 || chunks[1].id != "data") return "no data chunk after fmt";
  const RiffChunk& d = chunks[1];
  // RIFF pads an odd chunk to an even size: 101 bytes of data starting at offset 44 must end a
  // file of 146 bytes.
  if (chunks.size() != 2 || d.available != d.length || d.body + d.length + (d.length & 1) != b.size())
    return "data length disagrees with the file size";
  w->samples.assign(b.begin() + static_cast<std::ptrdiff_t>(d.body),
                    b.begin() + static_cast<std::ptrdiff_t>(d.body + d.length));
  return "";
}

struct Sound {
  std::string file;
  double max_seconds;
  const char* use;
};

// Every file with the longest it may last for its use.
std::vector<Sound> AllSounds() {
  std::vector<Sound> v;
  auto name = [](int n) {
    char s[16];
    std::snprintf(s, sizeof s, "IDW_%02d.wav", n);
    return std::string(s);
  };
  for (int n = 1; n <= 44; ++n) v.push_back({name(n), 1.5, "effect"});
  // The index is the file number minus one, so v[16] is IDW_17. These entries replace the general
  // 1.5 s limit; at 11025 Hz, 0.060 s allows 661 samples.
  v[0] = {name(1), 0.060, "move: may sound every step over four voices"};
  v[1] = {name(2), 0.100, "cursor"};
  v[16] = {name(17), 0.040, "bonus tick: one a step during the count"};
  v[18] = {name(19), 0.100, "rotate"};
  v[25] = {name(26), 0.150, "land"};
  for (int n = 45; n <= 68; ++n) v.push_back({name(n), 1.5, "voice"});
  v.push_back({"046.WAV", 1.0, "error"});
  v.push_back({"047.WAV", 1.0, "error"});
  return v;
}

double Seconds(const Wav& w) { return static_cast<double>(w.samples.size()) / w.rate; }

// A refused file is recorded as a failure but the test runs on, perhaps with no samples, so a
// caller that indexes them must check the size first.
Wav Load(const std::string& file) {
  Wav w;
  const std::string why = ParseWav(ReadBytes(kDir + file), &w);
  EXPECT_EQ(why, "") << file;
  return w;
}

TEST(Sounds, EveryFileIsEightBitMonoAtTheGamesRateWithinItsLength) {
  for (const Sound& s : AllSounds()) {
    SCOPED_TRACE(s.file + " (" + s.use + ")");
    Wav w;
    ASSERT_EQ(ParseWav(ReadBytes(kDir + s.file), &w), "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 11025u);
    EXPECT_EQ(w.byte_rate, 11025u);
    EXPECT_EQ(w.block, 1);
    EXPECT_EQ(w.bits, 8);
    EXPECT_GT(Seconds(w), 0.015);
    EXPECT_LE(Seconds(w), s.max_seconds);
  }
}

TEST(Sounds, PeaksNearMinusThreeDecibelsWithNoOffsetAndQuietEnds) {
  for (const Sound& s : AllSounds()) {
    SCOPED_TRACE(s.file);
    const Wav w = Load(s.file);
    ASSERT_GT(w.samples.size(), 16u);
    int peak = 0;
    double sum = 0;
    for (uint8_t v : w.samples) {
      peak = std::max(peak, std::abs(v - 128));
      sum += v - 128;
    }
    // A peak of 91 gives about -2.96 dB; the limits below let peaks from 77 to 101 pass.
    const double peak_db = 20 * std::log10(peak / 128.0);
    EXPECT_GE(peak_db, -4.5);
    EXPECT_LE(peak_db, -2.0);
    EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 0.5) << "DC offset";
    // Both ends start from silence and fade: a sample far from 128 there is a click.
    const size_t n = w.samples.size();
    EXPECT_LE(std::abs(w.samples.front() - 128), 2);
    EXPECT_LE(std::abs(w.samples.back() - 128), 2);
    // Integer division: with a peak of 91 the limit is 22, so these samples must lie from 106 to
    // 150.
    for (size_t i = 0; i < 4; ++i) EXPECT_LE(std::abs(w.samples[i] - 128), peak / 4) << "start, sample " << i;
    for (size_t i = n - 8; i < n; ++i) EXPECT_LE(std::abs(w.samples[i] - 128), peak / 4) << "end, sample " << i;
  }
}

// The strongest frequency between 150 Hz and 4 kHz in a stretch of the sound.
double DominantHz(const Wav& w, double from_s, double to_s) {
  const size_t a = static_cast<size_t>(from_s * w.rate);
  const size_t b = std::min(w.samples.size(), static_cast<size_t>(to_s * w.rate));
  double best = 0, best_hz = 0;
  // The search climbs 48 steps an octave, about 1.45 percent each, so a semitone is four steps.
  for (double hz = 150; hz < 4000; hz *= std::pow(2.0, 1.0 / 48)) {
    double re = 0, im = 0;
    for (size_t i = a; i < b; ++i) {
      // A Hann window fades the stretch out at both ends, so that cutting it from the sound
      // spreads less energy over other frequencies.
      const double win = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i - a) / static_cast<double>(b - a));
      const double x = (w.samples[i] - 128) * win;
      re += x * std::cos(2 * M_PI * hz * static_cast<double>(i) / w.rate);
      im += x * std::sin(2 * M_PI * hz * static_cast<double>(i) / w.rate);
    }
    // The cosine and sine sums together measure strength whatever the phase, and comparing squares
    // needs no root. Silence never beats 0 and so gives 0 Hz.
    if (re * re + im * im > best) {
      best = re * re + im * im;
      best_hz = hz;
    }
  }
  return best_hz;
}

TEST(Sounds, ChainLinksRiseStepByStep) {
  // IDW_07 to IDW_12 are links 1 to 6 and longer; IDW_13 continues the series.
  double last = 0;
  for (int n = 7; n <= 13; ++n) {
    char file[16];
    std::snprintf(file, sizeof file, "IDW_%02d.wav", n);
    const double hz = DominantHz(Load(file), 0.04, 0.2);
    // Two semitones are a ratio of about 1.122; 1.1 leaves room for the steps of the search. After
    // a link at 440 Hz the next must exceed 484. With last at 0, the first link need only have a
    // pitch.
    EXPECT_GT(hz, last * 1.1) << file << " should sound at least two semitones above the link before";
    last = hz;
  }
}

// A crude fingerprint: length, main pitch and brightness (zero crossings a second).
struct Print {
  double seconds, hz, crossings;
};

Print Fingerprint(const Wav& w) {
  size_t z = 0;
  // A crossing is a change of side, with 128 itself on the upper one: 120, 128, 130, 127 has two.
  // A steady tone crosses about twice a cycle.
  for (size_t i = 1; i < w.samples.size(); ++i) z += (w.samples[i - 1] < 128) != (w.samples[i] < 128);
  return {Seconds(w), DominantHz(w, 0.0, std::min(0.25, Seconds(w))), static_cast<double>(z) / Seconds(w)};
}

TEST(Sounds, EffectsHeardInPlayAreToldApart) {
  // The effects the game plays (the rest only sound in the sound test).
  const int kInPlay[] = {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 26, 27, 29, 35, 40, 41};
  std::map<int, Print> prints;
  std::set<std::vector<uint8_t>> seen;
  for (int n : kInPlay) {
    char file[16];
    std::snprintf(file, sizeof file, "IDW_%02d.wav", n);
    const Wav w = Load(file);
    EXPECT_TRUE(seen.insert(w.samples).second) << file << " is a copy of another effect";
    prints[n] = Fingerprint(w);
  }
  // The larger over the smaller, so order does not matter: 0.2 and 0.3 give 1.5 either way. The
  // floor avoids a division by zero; two zeros give 0, which counts as alike.
  auto ratio = [](double a, double b) { return std::max(a, b) / std::max(1e-9, std::min(a, b)); };
  for (auto a = prints.begin(); a != prints.end(); ++a) {
    for (auto b = std::next(a); b != prints.end(); ++b) {
      // One clear difference is enough. Four pitch steps make 1.0595, just under 1.06, so pitch
      // alone tells two effects apart from five steps on.
      const bool apart = ratio(a->second.seconds, b->second.seconds) > 1.25 ||
                         ratio(a->second.hz, b->second.hz) > 1.06 ||
                         ratio(a->second.crossings, b->second.crossings) > 1.25;
      EXPECT_TRUE(apart) << "IDW_" << a->first << " and IDW_" << b->first << " sound alike";
    }
  }
}

TEST(Sounds, TheResourceScriptNamesEachSoundOnce) {
  std::ifstream in(std::string(ZAVO_SOURCE_DIR) + "/resources/sounds/sounds.rc");
  ASSERT_TRUE(in);
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string type, name, file;
    f >> type >> name >> file;
    EXPECT_EQ(type, "WAV");
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    // ${GEN} is compared as plain text, not expanded; the stat below looks for the file itself in
    // kDir.
    EXPECT_EQ(file, "${GEN}/sounds/" + name + ".wav");
    struct stat st {};
    EXPECT_EQ(stat((kDir + name + ".wav").c_str(), &st), 0) << name << " was not made";
  }
  // With 68 distinct names and IDW_01 to IDW_68 each found below, no other name fits, so 046 and
  // 047 must stay out of the script.
  EXPECT_EQ(names.size(), 68u);
  for (int n = 1; n <= 68; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "IDW_%02d", n);
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(Sounds, MakingTheEffectsAgainGivesTheSameBytes) {
  char dir[] = "/tmp/zavo_sounds_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string cmd = std::string(ZAVO_BIN_DIR) + "/soundmaker effects --out " + dir;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int compared = 0;
  for (const Sound& s : AllSounds()) {
    const std::string again = std::string(dir) + "/" + s.file;
    struct stat st {};
    if (stat(again.c_str(), &st) != 0) continue;  // the voices are made by the speech step
    EXPECT_EQ(ReadBytes(again), ReadBytes(kDir + s.file)) << s.file;
    // rmdir takes only an empty folder, so each file goes once it has been compared.
    std::remove(again.c_str());
    ++compared;
  }
  rmdir(dir);
  // The 44 effects and the two error sounds. Without this count a run that wrote nothing would
  // pass, as missing files are skipped above.
  EXPECT_EQ(compared, 46);
}

// sox's own reading of the files, as an independent check of the header.
TEST(Sounds, SoxReadsEveryFileAsTheGameDoes) {
  if (std::system("command -v soxi >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "soxi is not installed";
  }
  std::string args;
  size_t files = 0;
  for (const Sound& s : AllSounds()) {
    args += " " + s.file;
    ++files;
  }
  for (const char* field : {"-t", "-r", "-c", "-b", "-e"}) {
    FILE* p = popen(("cd " + kDir + " && soxi -V1 " + field + args + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> lines;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) {
      std::string l = buf;
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      lines.push_back(l);
    }
    EXPECT_EQ(pclose(p), 0) << field;
    // Stops here when soxi printed too little, since the loop below reads one line for each of the
    // 70 files.
    ASSERT_GE(lines.size(), files) << field;
    const std::string want = std::string(field) == "-t"   ? "wav"
                             : std::string(field) == "-r" ? "11025"
                             : std::string(field) == "-c" ? "1"
                             : std::string(field) == "-b" ? "8"
                                                          : "Unsigned Integer PCM";
    for (size_t i = 0; i < files; ++i) EXPECT_EQ(lines[i], want) << field << " line " << i;
  }
}

}  // namespace
