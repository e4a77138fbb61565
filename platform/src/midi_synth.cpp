// The General MIDI synthesiser: FluidSynth used as a renderer (no audio driver of its own),
// fed sample-accurately by the MIDI engine inside the mixer's render call.
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "midi_internal.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace plat {
namespace detail {
namespace {

std::mutex gFontMutex;
bool gFontSet = false;
std::string gFontPath;

// FluidSynth's float output is about +-1; the mix is on the 16-bit scale.
constexpr float kMusicScale = 32767.0f;

class SilentSynth : public MidiSynth {
 public:
  void ShortMessage(uint32_t) override {}
  void AllNotesOff() override {}
  void SystemReset() override {}
  void RenderAdd(float*, uint32_t) override {}
};

class FluidSynth : public MidiSynth {
 public:
  FluidSynth(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}
  ~FluidSynth() override {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  void ShortMessage(uint32_t m) override {
    const int status = static_cast<int>(m & 0xFF);
    const int ch = status & 0x0F;
    const int d1 = static_cast<int>((m >> 8) & 0x7F);
    const int d2 = static_cast<int>((m >> 16) & 0x7F);
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, d1); break;
      case 0x90: fluid_synth_noteon(synth_, ch, d1, d2); break;  // velocity 0 is a note-off there
      case 0xA0: fluid_synth_key_pressure(synth_, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, d1, d2); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, d1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, d1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, d1 | (d2 << 7)); break;
      default: break;
    }
  }
  void AllNotesOff() override { fluid_synth_all_notes_off(synth_, -1); }
  void SystemReset() override { fluid_synth_system_reset(synth_); }
  void RenderAdd(float* mix, uint32_t frames) override {
    scratch_.resize(static_cast<size_t>(frames) * 2);
    fluid_synth_write_float(synth_, static_cast<int>(frames), scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    for (size_t i = 0; i < scratch_.size(); ++i) mix[i] += scratch_[i] * kMusicScale;
  }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  std::vector<float> scratch_;
};

std::vector<std::string> Candidates() {
  {
    std::lock_guard<std::mutex> lock(gFontMutex);
    if (gFontSet) return {gFontPath};
  }
  const char* env = std::getenv("ZAVO_SOUNDFONT");
  if (env != nullptr && env[0] != '\0') return {env};
  return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
          "/usr/share/sounds/sf2/TimGM6mb.sf2"};
}

void QuietLog(int, const char*, void*) {}

}  // namespace

MidiSynth* MakeMidiSynth() {
  std::string font;
  for (const std::string& c : Candidates()) {
    if (!c.empty() && FileExists(c)) {
      font = ResolvePath(c);
      break;
    }
  }
  if (font.empty()) {
    std::fprintf(stderr, "zavo: no General MIDI SoundFont found (set ZAVO_SOUNDFONT); music is silent\n");
    return new SilentSynth;
  }
  // FluidSynth's own notices would otherwise go to standard error on every start.
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(kMixerRate));
  fluid_settings_setnum(settings, "synth.gain", 0.8);  // music a little under the effects
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // the engine serialises every call
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (synth == nullptr || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
    if (synth != nullptr) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    std::fprintf(stderr, "zavo: the SoundFont %s cannot be loaded; music is silent\n", font.c_str());
    return new SilentSynth;
  }
  return new FluidSynth(settings, synth);
}

}  // namespace detail

void SetSoundFontPath(const char* path) {
  std::lock_guard<std::mutex> lock(detail::gFontMutex);
  detail::gFontSet = true;
  detail::gFontPath = path != nullptr ? path : "";
}

}  // namespace plat
