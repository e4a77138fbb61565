// The General MIDI synthesiser: FluidSynth used as a renderer (no audio driver of its own),
// fed sample-accurately by the MIDI engine inside the mixer's render call.
//
// The SoundFont is loaded with dynamic sample loading, so only the samples of the programs a
// song uses are resident. A second, silent FluidSynth instance follows the songs' program and
// bank messages ahead of time on the loader thread and reads those samples from the disc there;
// FluidSynth keeps loaded sample data in one cache for the whole process, so pinning the same
// presets on the rendering synthesiser afterwards finds them in memory and the audio thread
// never waits for the disc.
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "midi_internal.h"
#include "platform/files.h"
#include "platform/log.h"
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
  bool Follow(uint32_t, MidiPreset*) override { return false; }
  void FollowReset() override {}
  void PinAhead(const MidiPreset&) override {}
  void PinLive(const MidiPreset&) override {}
  void UnpinAhead(const MidiPreset&) override {}
  void UnpinLive(const MidiPreset&) override {}
};

void Dispatch(fluid_synth_t* synth, uint32_t m) {
  const int status = static_cast<int>(m & 0xFF);
  const int ch = status & 0x0F;
  const int d1 = static_cast<int>((m >> 8) & 0x7F);
  const int d2 = static_cast<int>((m >> 16) & 0x7F);
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, d1); break;
    case 0x90: fluid_synth_noteon(synth, ch, d1, d2); break;  // velocity 0 is a note-off there
    case 0xA0: fluid_synth_key_pressure(synth, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(synth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, d1 | (d2 << 7)); break;
    default: break;
  }
}

class FluidSynth : public MidiSynth {
 public:
  struct Instance {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
  };
  FluidSynth(Instance live, Instance ahead) : live_(live), ahead_(ahead) {}
  ~FluidSynth() override {
    for (Instance* i : {&live_, &ahead_}) {
      delete_fluid_synth(i->synth);
      delete_fluid_settings(i->settings);
    }
  }
  void ShortMessage(uint32_t m) override { Dispatch(live_.synth, m); }
  void AllNotesOff() override { fluid_synth_all_notes_off(live_.synth, -1); }
  void SystemReset() override { fluid_synth_system_reset(live_.synth); }
  void RenderAdd(float* mix, uint32_t frames) override {
    scratch_.resize(static_cast<size_t>(frames) * 2);
    fluid_synth_write_float(live_.synth, static_cast<int>(frames), scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    for (size_t i = 0; i < scratch_.size(); ++i) mix[i] += scratch_[i] * kMusicScale;
  }
  bool Follow(uint32_t m, MidiPreset* chosen) override {
    // Only what chooses a preset; a program change there loads its samples on this thread.
    Dispatch(ahead_.synth, m);
    if ((m & 0xF0) != 0xC0) return false;
    fluid_preset_t* p = fluid_synth_get_channel_preset(ahead_.synth, static_cast<int>(m & 0x0F));
    if (p == nullptr) return false;
    chosen->bank = fluid_preset_get_banknum(p);
    chosen->program = fluid_preset_get_num(p);
    return true;
  }
  void FollowReset() override { fluid_synth_system_reset(ahead_.synth); }
  void PinAhead(const MidiPreset& p) override { fluid_synth_pin_preset(ahead_.synth, ahead_.font, p.bank, p.program); }
  void PinLive(const MidiPreset& p) override { fluid_synth_pin_preset(live_.synth, live_.font, p.bank, p.program); }
  void UnpinAhead(const MidiPreset& p) override {
    fluid_synth_unpin_preset(ahead_.synth, ahead_.font, p.bank, p.program);
  }
  void UnpinLive(const MidiPreset& p) override { fluid_synth_unpin_preset(live_.synth, live_.font, p.bank, p.program); }

 private:
  Instance live_;
  Instance ahead_;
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

// One FluidSynth instance over the font, with only the samples of its channels' presets read.
bool MakeInstance(const std::string& font, bool live, FluidSynth::Instance* out) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(kMixerRate));
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // each instance has one user at a time
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  if (live) {
    fluid_settings_setnum(settings, "synth.gain", 0.8);  // music a little under the effects
  } else {
    // It never sounds: no voices to speak of, no effects.
    fluid_settings_setint(settings, "synth.polyphony", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
  }
  fluid_synth_t* synth = new_fluid_synth(settings);
  const int id = synth != nullptr ? fluid_synth_sfload(synth, font.c_str(), 1) : FLUID_FAILED;
  if (id == FLUID_FAILED) {
    if (synth != nullptr) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return false;
  }
  *out = {settings, synth, id};
  return true;
}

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
    plat::LogLine("no General MIDI SoundFont found (set ZAVO_SOUNDFONT); music is silent");
    return new SilentSynth;
  }
  // FluidSynth's own notices would otherwise go to standard error on every start.
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  // The follower first: its start reads the default presets, which the live one then shares.
  FluidSynth::Instance ahead, live;
  if (!MakeInstance(font, false, &ahead)) {
    plat::LogLine("the SoundFont %s cannot be loaded; music is silent", font.c_str());
    return new SilentSynth;
  }
  if (!MakeInstance(font, true, &live)) {
    delete_fluid_synth(ahead.synth);
    delete_fluid_settings(ahead.settings);
    plat::LogLine("the SoundFont %s cannot be loaded; music is silent", font.c_str());
    return new SilentSynth;
  }
  return new FluidSynth(live, ahead);
}

}  // namespace detail

void SetSoundFontPath(const char* path) {
  std::lock_guard<std::mutex> lock(detail::gFontMutex);
  detail::gFontSet = true;
  detail::gFontPath = path != nullptr ? path : "";
}

}  // namespace plat
