// Small synthesis kit for the sound effects: everything is rendered at 44100 Hz in doubles and
// only brought down to the game's 8-bit 11025 Hz format at the very end (Finish), so that
// sweeps and noise do not alias into the narrow band the game plays.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace sm {

using Sig = std::vector<double>;
using Curve = std::function<double(double)>;  // a value as a function of time in seconds

constexpr double kSynthRate = 44100.0;
constexpr double kOutRate = 11025.0;
constexpr double kPi = 3.14159265358979323846;

size_t Samples(double seconds);
double Hz(double midi_note);  // equal temperament, A4 = 69 = 440 Hz

// Frequency paths.
Curve Const(double v);
Curve ExpGlide(double from, double to, double seconds);  // exponential, then holds `to`
Curve LinGlide(double from, double to, double seconds);
Curve Vibrato(Curve base, double rate_hz, double depth_semitones, double onset = 0);

enum class Wave { Sine, Triangle, Square, Pulse25, Pulse12, Saw };

// A band-limited oscillator (polyBLEP edges) following a frequency path.
Sig Osc(Wave wave, double seconds, const Curve& freq, double phase = 0);
// White noise from a fixed seed, so every build makes the same file.
Sig Noise(double seconds, uint32_t seed);

// Envelopes.
Sig Perc(double seconds, double attack, double decay_tau);  // linear attack, exponential decay
// Piecewise-linear through (time, level) points; holds the last level.
Sig Shape(double seconds, std::initializer_list<std::pair<double, double>> points);

// Combining.
void Mul(Sig& a, const Sig& b);  // a *= b sample by sample (a shorter b ends the sound)
void Gain(Sig& a, double g);
void Add(Sig& dst, const Sig& src, double gain = 1.0, double at_seconds = 0.0);
Sig Amp(Sig a, const Sig& env);

// Filters (state-variable, cutoff may move with time).
Sig Lowpass(const Sig& in, const Curve& cutoff, double q = 0.707);
Sig Highpass(const Sig& in, const Curve& cutoff, double q = 0.707);
Sig Bandpass(const Sig& in, const Curve& centre, double q = 2.0);

// Building blocks.
// A struck bell or glass: partials at the given ratios, each decaying faster the higher it is.
Sig Bell(double freq, double seconds, double decay_tau, double brightness = 1.0);
// Two-operator FM: modulator at ratio x carrier, index following `index`.
Sig Fm(double seconds, const Curve& freq, double ratio, const Curve& index);
Sig Echo(const Sig& in, double delay_seconds, double feedback, int taps);
// Soft saturation after normalising to the peak: tames a lone attack spike so the body of the
// sound comes up to a fair loudness once the file is peak-normalised.
Sig Drive(Sig in, double amount);

// Brings a 44100 Hz signal to the game's format: low-pass and decimate to 11025 Hz, remove DC,
// short fades at both ends, trim the silent tail, peak at `peak_db` below full scale, 8-bit
// unsigned samples centred on 128.
std::vector<uint8_t> Finish(const Sig& synth, double peak_db = -3.0);
// The same for a signal that is already at 11025 Hz.
std::vector<uint8_t> FinishAtOutRate(Sig out, double peak_db = -3.0);

// Rate conversion with a windowed-sinc low-pass: any rate to any rate (used for speech).
Sig Resample(const Sig& in, double from_rate, double to_rate);

}  // namespace sm
