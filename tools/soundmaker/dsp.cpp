/*
 * Renders sounds as whole vectors of doubles: generators and envelopes each build a Sig, the
 * combiners scale or mix them, filters and effects reshape them, and the finishing functions turn
 * the result into bytes. Parameters that move arrive as a Curve, evaluated once per sample with
 * time counted from the start of that call's signal, not from its place in the mix. Phases and
 * filter memory live in locals, so nothing carries over between calls except a cached table of
 * filter taps. Levels may pass 1.0 while mixing, because FinishAtOutRate measures the peak and
 * scales to it last.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace sm {

// Rounds to the nearest sample: 0.0015 s is 66.15, so 66. Negative times give 0, which makes Add
// treat a negative offset as the start.
size_t Samples(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * kSynthRate)); }

double Hz(double midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0); }

Curve Const(double v) {
  return [v](double) { return v; };
}

// Moves by equal ratios in equal times: 100 to 400 over 1 s passes 200 at 0.5 s. Both ends must be
// non-zero and of the same sign, or the ratio has no usable power.
Curve ExpGlide(double from, double to, double seconds) {
  return [=](double t) {
    if (t >= seconds || seconds <= 0) return to;
    return from * std::pow(to / from, t / seconds);
  };
}

Curve LinGlide(double from, double to, double seconds) {
  return [=](double t) {
    if (t >= seconds || seconds <= 0) return to;
    return from + (to - from) * t / seconds;
  };
}

// The depth grows from nothing over 80 ms after the onset. The sine runs from t = 0, so it may be
// anywhere in its swing at the onset, and without that ramp the pitch would jump.
Curve Vibrato(Curve base, double rate_hz, double depth_semitones, double onset) {
  return [=](double t) {
    double depth = t < onset ? 0.0 : depth_semitones * std::min(1.0, (t - onset) / 0.08);
    return base(t) * std::pow(2.0, depth * std::sin(2 * kPi * rate_hz * t) / 12.0);
  };
}

namespace {

// Correction for a unit step inside the sample where the phase wrapped.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  // Just after the wrap the correction runs from -1 back to 0 over one sample's worth of phase;
  // just before it, from 0 up to 1. Added to a step from -1 to 1, it bends both sides towards the
  // midpoint.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

double Pulse(double p, double dt, double duty) {
  double v = p < duty ? 1.0 : -1.0;
  v += PolyBlep(p, dt);
  // Shifts the phase so that the falling edge sits at zero: p = duty gives fmod(1, 1) = 0. It is
  // subtracted because this step goes down.
  v -= PolyBlep(std::fmod(p + 1.0 - duty, 1.0), dt);
  // At a duty of 0.25 the mean is -0.5, so the levels become 1.5 and -0.5 and the peak is above 1.
  return v - (2.0 * duty - 1.0);  // centred: a narrow pulse has no DC
}

}  // namespace

Sig Osc(Wave wave, double seconds, const Curve& freq, double phase) {
  Sig out(Samples(seconds));
  // The phase is in cycles, and floor brings negative values into range too: -0.25 becomes 0.75.
  double p = phase - std::floor(phase);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSynthRate;
    // A negative frequency holds the phase still, and the upper limit is Nyquist. With dt at most
    // 0.5, the single subtraction below is enough to keep p under 1.
    double dt = std::clamp(freq(t) / kSynthRate, 0.0, 0.5);
    double v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(2 * kPi * p); break;
      case Wave::Triangle: v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
      case Wave::Square: v = Pulse(p, dt, 0.5); break;
      case Wave::Pulse25: v = Pulse(p, dt, 0.25); break;
      case Wave::Pulse12: v = Pulse(p, dt, 0.125); break;
      case Wave::Saw: v = 2 * p - 1 - PolyBlep(p, dt); break;
    }
    out[i] = v;
    // Adding up the phase, rather than computing frequency times time, keeps the wave continuous
    // while the frequency moves.
    p += dt;
    if (p >= 1.0) p -= 1.0;
  }
  return out;
}

Sig Noise(double seconds, uint32_t seed) {
  Sig out(Samples(seconds));
  // The xorshift steps below would leave a zero state at zero for good, so seed 0 gets a fixed
  // substitute. A non-zero state never becomes zero, which keeps the output strictly between -1
  // and 1.
  uint32_t s = seed ? seed : 0x9E3779B9u;
  for (double& v : out) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    v = static_cast<double>(s) / 2147483648.0 - 1.0;
  }
  return out;
}

Sig Perc(double seconds, double attack, double decay_tau) {
  Sig out(Samples(seconds));
  // The last few milliseconds taper to zero, so a note cut at its length (and every echo of
  // it) does not click.
  double taper = std::min(0.008, seconds / 4);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSynthRate;
    // An attack of 0 skips the division and starts at full level. After each decay_tau seconds the
    // level has dropped to about 37 percent.
    double v = t < attack ? t / attack : std::exp(-(t - attack) / decay_tau);
    double left = seconds - t;
    if (left < taper) v *= 0.5 - 0.5 * std::cos(kPi * left / taper);
    out[i] = v;
  }
  return out;
}

// Points must be in ascending time, since k only moves forward and the render is a single pass.
// Two points at the same time make a step, with the later one taking over. Before the first point
// its level is held, and with no points the result is silence of the full length.
Sig Shape(double seconds, std::initializer_list<std::pair<double, double>> points) {
  std::vector<std::pair<double, double>> pts(points);
  Sig out(Samples(seconds));
  size_t k = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSynthRate;
    while (k + 1 < pts.size() && pts[k + 1].first <= t) ++k;
    if (pts.empty()) break;
    if (k + 1 >= pts.size() || t < pts[k].first) {
      out[i] = t < pts[0].first ? pts[0].second : pts.back().second;
    } else {
      double span = pts[k + 1].first - pts[k].first;
      double f = span > 0 ? (t - pts[k].first) / span : 1.0;
      out[i] = pts[k].second + (pts[k + 1].second - pts[k].second) * f;
    }
  }
  return out;
}

void Mul(Sig& a, const Sig& b) {
  if (b.size() < a.size()) a.resize(b.size());
  for (size_t i = 0; i < a.size(); ++i) a[i] *= b[i];
}

void Gain(Sig& a, double g) {
  for (double& v : a) v *= g;
}

// Grows dst when src reaches past its end and fills any gap with silence, so an empty Sig is a
// valid start. With 100 samples in dst, 50 more at offset 80 make 130.
void Add(Sig& dst, const Sig& src, double gain, double at_seconds) {
  size_t off = Samples(at_seconds);
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += gain * src[i];
}

Sig Amp(Sig a, const Sig& env) {
  Mul(a, env);
  return a;
}

namespace {

enum class Tap { Low, Band, High };

// Zero-delay-feedback state-variable filter; stable for any cutoff below Nyquist.
Sig Svf(const Sig& in, const Curve& cutoff, double q, Tap tap) {
  Sig out(in.size());
  // The two integrators start at rest. k is the damping, so a higher q rings longer.
  double ic1 = 0, ic2 = 0, k = 1.0 / q;
  for (size_t i = 0; i < in.size(); ++i) {
    // The tangent below grows without bound towards Nyquist, so the cutoff stops at 19845 Hz.
    double fc = std::clamp(cutoff(static_cast<double>(i) / kSynthRate), 10.0, 0.45 * kSynthRate);
    double g = std::tan(kPi * fc / kSynthRate);
    double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    double v0 = in[i];
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // The three outputs come from the same step. The band output has a gain of q at its centre, so
    // q = 2 doubles a tone there.
    out[i] = tap == Tap::Low ? v2 : tap == Tap::Band ? v1 : v0 - k * v1 - v2;
  }
  return out;
}

}  // namespace

Sig Lowpass(const Sig& in, const Curve& cutoff, double q) { return Svf(in, cutoff, q, Tap::Low); }
Sig Highpass(const Sig& in, const Curve& cutoff, double q) { return Svf(in, cutoff, q, Tap::High); }
Sig Bandpass(const Sig& in, const Curve& centre, double q) { return Svf(in, centre, q, Tap::Band); }

Sig Bell(double freq, double seconds, double decay_tau, double brightness) {
  // Mostly harmonic, with one stretched partial: a glassy chime rather than a church bell, so
  // the struck note is clearly the loudest pitch.
  static const double kRatio[] = {1.0, 2.0, 3.0, 4.17, 5.43};
  static const double kLevel[] = {1.0, 0.42, 0.2, 0.1, 0.05};
  Sig out(Samples(seconds), 0.0);
  for (int p = 0; p < 5; ++p) {
    double f = freq * kRatio[p];
    // The ratios ascend, so the first partial that is too high ends the loop. At 2093 Hz the
    // second, 4186, stays and the third, 6279, stops it. A fundamental above the limit gives
    // silence.
    if (f > 5000.0) break;  // above what the game's format can carry
    double level = p == 0 ? 1.0 : kLevel[p] * brightness;
    double tau = decay_tau / (1.0 + 0.7 * p);
    Sig partial = Amp(Osc(Wave::Sine, seconds, Const(f), 0.13 * p), Perc(seconds, 0.002, tau));
    Add(out, partial, level);
  }
  return out;
}

Sig Fm(double seconds, const Curve& freq, double ratio, const Curve& index) {
  Sig out(Samples(seconds));
  double pc = 0, pm = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSynthRate;
    double f = freq(t);
    // The modulator shifts the carrier's phase by up to index radians, so an index of 0 leaves a
    // plain sine.
    out[i] = std::sin(2 * kPi * pc + index(t) * std::sin(2 * kPi * pm));
    pc += f / kSynthRate;
    pm += f * ratio / kSynthRate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  return out;
}

Sig Echo(const Sig& in, double delay_seconds, double feedback, int taps) {
  Sig out = in;
  double g = 1.0;
  for (int k = 1; k <= taps; ++k) {
    g *= feedback;
    // Each tap is a copy of the untouched input: feedback 0.3 with two taps adds 0.3 and 0.09. The
    // result is longer by delay times taps.
    Add(out, in, g, delay_seconds * k);
  }
  return out;
}

Sig Drive(Sig in, double amount) {
  double peak = 0;
  for (double v : in) peak = std::max(peak, std::fabs(v));
  if (peak <= 0 || amount <= 0) return in;
  // The output always peaks at 1, whatever the input level. With amount 1.8 a sample at half the
  // peak comes out near 0.76.
  for (double& v : in) v = std::tanh(amount * v / peak) / std::tanh(amount);
  return in;
}

namespace {

double Blackman(double x) {  // x in [0, 1]
  return 0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x);
}

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

}  // namespace

Sig Resample(const Sig& in, double from_rate, double to_rate) {
  if (in.empty() || from_rate <= 0 || to_rate <= 0) return {};
  double ratio = to_rate / from_rate;
  // Cut-off as a fraction of the input's Nyquist, a little below the lower of the two rates.
  double c = std::min(1.0, ratio) * 0.9;
  // That is 16 zero crossings of the sinc on each side. Halving the rate gives c = 0.45 and about
  // 35.6 input samples, so the kernel widens as the cut-off drops.
  double half = 16.0 / c;  // kernel half-width in input samples
  size_t n_out = static_cast<size_t>(std::floor(static_cast<double>(in.size()) * ratio));
  Sig out(n_out);
  for (size_t n = 0; n < n_out; ++n) {
    double pos = static_cast<double>(n) / ratio;
    int64_t lo = static_cast<int64_t>(std::ceil(pos - half));
    int64_t hi = static_cast<int64_t>(std::floor(pos + half));
    double acc = 0;
    for (int64_t k = std::max<int64_t>(0, lo); k <= hi && k < static_cast<int64_t>(in.size()); ++k) {
      double x = pos - static_cast<double>(k);
      // The factor c keeps the gain near 1 as the kernel widens. Input beyond either end counts as
      // silence.
      acc += in[static_cast<size_t>(k)] * c * Sinc(c * x) * Blackman((x + half) / (2 * half));
    }
    out[n] = acc;
  }
  return out;
}

std::vector<uint8_t> Finish(const Sig& synth, double peak_db) {
  // Decimate by 4 through a 255-tap low-pass at 4.9 kHz (the output band ends at 5.5 kHz).
  constexpr int kHalf = 127;
  constexpr double kCut = 4900.0 / kSynthRate;  // cycles per input sample
  static const std::vector<double> taps = [] {
    std::vector<double> h(2 * kHalf + 1);
    double sum = 0;
    for (int k = -kHalf; k <= kHalf; ++k) {
      double v = 2 * kCut * Sinc(2 * kCut * k) * Blackman((k + kHalf) / (2.0 * kHalf));
      h[static_cast<size_t>(k + kHalf)] = v;
      sum += v;
    }
    // Makes the taps sum to 1, so a steady level passes unchanged.
    for (double& v : h) v /= sum;
    return h;
  }();
  // Leaves room for the filter's tail: 1000 samples give 282 outputs, the last centred on 1124,
  // still within 127 of sample 999. An empty input still gives some zeros, which end up as one
  // silent byte.
  size_t n_out = (synth.size() + kHalf) / 4 + 1;
  Sig out(n_out, 0.0);
  for (size_t n = 0; n < n_out; ++n) {
    int64_t centre = static_cast<int64_t>(4 * n);
    double acc = 0;
    for (int j = -kHalf; j <= kHalf; ++j) {
      int64_t k = centre + j;
      if (k < 0 || k >= static_cast<int64_t>(synth.size())) continue;
      acc += taps[static_cast<size_t>(j + kHalf)] * synth[static_cast<size_t>(k)];
    }
    out[n] = acc;
  }
  return FinishAtOutRate(std::move(out), peak_db);
}

std::vector<uint8_t> FinishAtOutRate(Sig x, double peak_db) {
  if (x.empty()) return {};
  // A gentle high-pass at 25 Hz: below anything the effects mean to play, and it keeps a
  // lopsided thump from leaving an offset behind.
  {
    double rc = 1.0 / (2 * kPi * 25.0), dt = 1.0 / kOutRate, a = rc / (rc + dt);
    double prev_in = 0, prev_out = 0;
    for (double& v : x) {
      double y = a * (prev_out + v - prev_in);
      prev_in = v;
      prev_out = y;
      v = y;
    }
  }
  // Trim what would quantise to silence at both ends, judged against the peak.
  double peak = 0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  // Silence becomes a single mid-level sample rather than an empty result.
  if (peak <= 0) return std::vector<uint8_t>(1, 128);
  // With peak_db at or below 0, anything under this is at most 0.4 of a step and rounds to 128.
  // The peak itself is above it, so the trim always leaves something.
  double floor_level = peak * 0.4 / 127.0;
  size_t first = 0, last = x.size();
  while (first < last && std::fabs(x[first]) < floor_level) ++first;
  while (last > first && std::fabs(x[last - 1]) < floor_level) --last;
  x = Sig(x.begin() + static_cast<int64_t>(first), x.begin() + static_cast<int64_t>(last));
  // What offset is left is taken out under a Hann window, which leaves the ends untouched.
  {
    double mean = 0, wsum = 0;
    std::vector<double> w(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
      w[i] = 0.5 - 0.5 * std::cos(2 * kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(x.size()));
      mean += x[i];
      wsum += w[i];
    }
    if (wsum > 0) {
      // Here mean holds the plain sum. The weights divided by wsum add up to 1, so exactly that
      // sum is removed and the signal's total becomes zero.
      for (size_t i = 0; i < x.size(); ++i) x[i] -= mean * w[i] / wsum;
    }
  }
  // Raised-cosine fades so neither end clicks.
  size_t fade_in = std::min<size_t>(static_cast<size_t>(0.0015 * kOutRate), x.size() / 4);
  size_t fade_out = std::min<size_t>(static_cast<size_t>(0.010 * kOutRate), x.size() / 4);
  for (size_t i = 0; i < fade_in; ++i) {
    x[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade_in));
  }
  for (size_t i = 0; i < fade_out; ++i) {
    x[x.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade_out));
  }
  // Measured again, because removing the offset and fading may have changed the peak.
  peak = 0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  double scale = peak > 0 ? std::pow(10.0, peak_db / 20.0) * 127.0 / peak : 0.0;
  std::vector<uint8_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // At -3 dB the scale puts the peak about 90 steps from the centre, so bytes run from 38 to
    // 218. The clamp matters once peak_db is above 0.
    int64_t v = 128 + std::llround(x[i] * scale);
    out[i] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
  }
  return out;
}

}  // namespace sm
