#include "effects.h"

#include <cmath>
#include <cstdio>

namespace sm {

namespace {

// ---- small helpers shared by the designs ---------------------------------------------------

// One enveloped note of a plain wave, optionally softened by a low-pass.
Sig Tone(Wave w, const Curve& freq, double seconds, double attack, double tau, double lowpass = 0) {
  Sig s = Amp(Osc(w, seconds, freq), Perc(seconds, attack, tau));
  if (lowpass > 0) s = Lowpass(s, Const(lowpass));
  return s;
}

Sig Note(Wave w, double midi, double seconds, double attack, double tau, double lowpass = 0) {
  return Tone(w, Const(Hz(midi)), seconds, attack, tau, lowpass);
}

// A short upward "bloop", the sound of a blob popping.
Sig Pop(double from_hz, double to_hz, double sweep, double seconds) {
  return Amp(Osc(Wave::Sine, seconds, ExpGlide(from_hz, to_hz, sweep)), Perc(seconds, 0.002, seconds / 3));
}

// Filtered noise with its own envelope.
Sig Hiss(double seconds, uint32_t seed, const Curve& centre, double q, const Sig& env) {
  return Amp(Bandpass(Noise(seconds, seed), centre, q), env);
}

// Scattered little chimes, for sparkle.
Sig Sparkle(double seconds, int count, double low_midi, uint32_t seed) {
  Sig out(Samples(seconds), 0.0);
  uint32_t s = seed;
  for (int i = 0; i < count; ++i) {
    s = s * 1103515245u + 12345u;
    double when = (seconds * 0.7) * i / count;
    double note = low_midi + static_cast<double>((s >> 16) % 12);
    Add(out, Bell(Hz(note), 0.25, 0.06, 0.3), 0.5 - 0.3 * i / count, when);
  }
  return out;
}

// ---- menus and interface -------------------------------------------------------------------

Sig Move() {  // a dry wooden tick, under 50 ms: it may fire every step
  Sig s = Tone(Wave::Triangle, ExpGlide(1100, 650, 0.03), 0.045, 0.0008, 0.009);
  Add(s, Amp(Highpass(Noise(0.006, 11), Const(2500)), Perc(0.006, 0.0003, 0.0015)), 0.25);
  return s;
}

Sig Cursor() {                                        // a light pitched pip, brighter and longer than the move tick
  Sig s = Note(Wave::Sine, 88, 0.075, 0.001, 0.022);  // E6
  Add(s, Note(Wave::Sine, 100, 0.04, 0.001, 0.008), 0.15);
  return s;
}

Sig Decide() {                                       // two rising chimes: yes, that one
  Sig s = Bell(Hz(84), 0.42, 0.12, 0.7);             // C6
  Add(s, Bell(Hz(91), 0.35, 0.14, 0.7), 0.9, 0.07);  // G6
  return s;
}

Sig Cancel() {  // the same chimes falling back
  Sig s = Note(Wave::Square, 79, 0.12, 0.002, 0.05, 2400);
  Add(s, Note(Wave::Square, 72, 0.2, 0.002, 0.07, 2000), 1.0, 0.08);
  return s;
}

Sig Mascot() {  // "pyoing!": a springy rise and a happy warble
  Sig s = Amp(Osc(Wave::Sine, 0.5, Vibrato(ExpGlide(330, 990, 0.13), 11, 0.9, 0.13)),
              Shape(0.5, {{0, 0}, {0.01, 1}, {0.3, 0.8}, {0.5, 0}}));
  Add(s,
      Amp(Osc(Wave::Triangle, 0.5, Vibrato(ExpGlide(330, 990, 0.13), 11, 0.9, 0.13)),
          Shape(0.5, {{0, 0}, {0.01, 0.25}, {0.5, 0}})),
      1.0);
  Add(s, Pop(800, 1800, 0.03, 0.09), 0.5, 0.38);
  return s;
}

Sig Bubble() {  // a single soft pop
  return Pop(280, 1500, 0.03, 0.07);
}

Sig Pause() {  // "bup-bip": a two-note call that is unlike the cursor and the decide
  Sig s = Note(Wave::Square, 81, 0.08, 0.002, 0.03, 2200);              // A5
  Add(s, Note(Wave::Square, 88, 0.11, 0.002, 0.04, 2600), 1.0, 0.095);  // E6
  return s;
}

// ---- chains --------------------------------------------------------------------------------

// Link n of a chain: a pop, then a chime one step higher on the C major arpeggio for each link,
// with a little more shimmer as the chain grows.
Sig ChainLink(int link) {
  static const double kNote[] = {72, 76, 79, 84, 88, 91, 96};  // C5 E5 G5 C6 E6 G6 C7
  double note = kNote[link];
  double f = Hz(note);
  double tau = 0.16 + 0.02 * link;
  Sig s = Pop(f / 2, f, 0.025, 0.05);
  Gain(s, 0.6);
  Add(s, Bell(f, 0.55, tau, 0.8), 1.0, 0.02);
  // Saturate the strike on its own: its partials are harmonics of one note, so the curve only
  // adds harmonics; with the fifth mixed in it would also make a tone an octave below.
  s = Drive(s, 1.8);
  if (link >= 2) Add(s, Bell(f * 1.5, 0.4, tau * 0.8, 0.4), 0.3, 0.08);  // the fifth above
  if (link >= 4) Add(s, Bell(f * 2, 0.35, tau * 0.7, 0.3), 0.22, 0.13);
  s = Echo(s, 0.085, 0.3, 2);
  if (link >= 5) Add(s, Sparkle(0.5, 5 + link, note + 12, 77u + static_cast<uint32_t>(link)), 0.18, 0.1);
  return s;
}

Sig Chain1() { return ChainLink(0); }
Sig Chain2() { return ChainLink(1); }
Sig Chain3() { return ChainLink(2); }
Sig Chain4() { return ChainLink(3); }
Sig Chain5() { return ChainLink(4); }
Sig Chain6() { return ChainLink(5); }
Sig Chain7() { return ChainLink(6); }

// ---- the match -----------------------------------------------------------------------------

Sig LevelUp() {  // a quick run up the arpeggio ending on a held, shaking top note
  static const double kRun[] = {72, 76, 79, 84, 88, 91};
  Sig s;
  for (int i = 0; i < 6; ++i) Add(s, Note(Wave::Pulse25, kRun[i], 0.09, 0.002, 0.04, 3000), 0.8, 0.045 * i);
  Sig top = Amp(Osc(Wave::Pulse25, 0.4, Vibrato(Const(Hz(96)), 9, 0.25, 0.05)),
                Shape(0.4, {{0, 0}, {0.005, 1}, {0.2, 0.7}, {0.4, 0}}));
  Add(s, Lowpass(top, Const(3200)), 0.8, 0.27);
  return Echo(s, 0.11, 0.25, 2);
}

Sig DiggerEat() {  // munch munch
  Sig s;
  for (int i = 0; i < 2; ++i) {
    double at = 0.11 * i;
    Add(s, Hiss(0.07, 21u + static_cast<uint32_t>(i), ExpGlide(1400, 600, 0.05), 1.5, Perc(0.07, 0.002, 0.018)), 0.9,
        at);
    Add(s, Tone(Wave::Square, ExpGlide(180, 90, 0.05), 0.07, 0.002, 0.02, 900), 0.7, at);
  }
  return s;
}

Sig DrillFloor() {  // a heavy thud with a metal ring
  Sig s = Tone(Wave::Sine, ExpGlide(140, 48, 0.12), 0.38, 0.002, 0.11);
  Add(s, Amp(Lowpass(Noise(0.12, 31), Const(700)), Perc(0.12, 0.001, 0.03)), 0.9);
  Sig ring = Amp(Fm(0.45, Const(330), 1.41, ExpGlide(3.0, 0.3, 0.3)), Perc(0.45, 0.002, 0.12));
  Add(s, ring, 0.45, 0.005);
  return s;
}

Sig BonusTick() {                                      // a tiny bright "ting" for each step of the count
  Sig s = Note(Wave::Sine, 98, 0.028, 0.0005, 0.006);  // D7
  Add(s, Note(Wave::Sine, 110, 0.015, 0.0005, 0.003), 0.2);
  return s;
}

Sig TopOut() {  // the sad slide of a lost round
  Sig s;
  const double kNotes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Sig n = Amp(Osc(Wave::Saw, 0.22, Const(Hz(kNotes[i]))), Shape(0.22, {{0, 0}, {0.02, 1}, {0.16, 0.8}, {0.22, 0}}));
    Add(s, Lowpass(n, ExpGlide(2600, 900, 0.2), 1.2), 0.8, 0.2 * i);
  }
  Sig last = Amp(Osc(Wave::Saw, 0.7, Vibrato(ExpGlide(Hz(64), Hz(57), 0.7), 6, 0.35, 0.1)),
                 Shape(0.7, {{0, 0}, {0.02, 1}, {0.4, 0.8}, {0.7, 0}}));
  Add(s, Lowpass(last, ExpGlide(2400, 500, 0.7), 1.2), 0.85, 0.6);
  return s;
}

Sig Rotate() {  // a quick "fwip"
  Sig s = Tone(Wave::Triangle, ExpGlide(600, 1500, 0.045), 0.07, 0.002, 0.022);
  Add(s, Amp(Highpass(Noise(0.05, 41), Const(3000)), Perc(0.05, 0.003, 0.012)), 0.18);
  return s;
}

Sig Erase() {  // the records are wiped: a falling sweep
  Sig s = Hiss(0.6, 51, ExpGlide(4200, 250, 0.55), 3.0, Shape(0.6, {{0, 0}, {0.05, 1}, {0.45, 0.6}, {0.6, 0}}));
  Add(s, Tone(Wave::Square, ExpGlide(Hz(84), Hz(60), 0.5), 0.55, 0.005, 0.25, 1800), 0.35);
  return s;
}

Sig Land() {  // a soft "puff" as a pair touches down
  Sig s = Tone(Wave::Sine, ExpGlide(220, 90, 0.06), 0.11, 0.001, 0.03);
  Add(s, Amp(Lowpass(Noise(0.04, 61), Const(1800)), Perc(0.04, 0.001, 0.008)), 0.35);
  return s;
}

Sig GarbageLand() {  // heavier and gritty: grey blobs landing in a heap
  Sig s = Tone(Wave::Sine, ExpGlide(130, 55, 0.1), 0.22, 0.001, 0.06);
  for (int i = 0; i < 3; ++i) {
    Add(s,
        Amp(Bandpass(Noise(0.05, 71u + static_cast<uint32_t>(i)), Const(900 - 150 * i), 1.2), Perc(0.05, 0.001, 0.012)),
        0.7 - 0.15 * i, 0.035 * i);
  }
  Add(s, Tone(Wave::Square, ExpGlide(110, 70, 0.08), 0.12, 0.001, 0.03, 600), 0.4);
  return s;
}

Sig Wipe() {  // the ranking's wipe: a rising whoosh
  return Hiss(0.6, 81, ExpGlide(300, 4200, 0.55), 2.5, Shape(0.6, {{0, 0}, {0.3, 0.8}, {0.48, 1}, {0.6, 0}}));
}

Sig NoBonus() {  // "bwoo-bwoo": no time bonus this time
  Sig s = Note(Wave::Square, 64, 0.2, 0.004, 0.12, 1400);
  Add(s, Note(Wave::Square, 64.12, 0.2, 0.004, 0.12, 1400), 0.5);
  Add(s, Note(Wave::Square, 60, 0.32, 0.004, 0.18, 1200), 1.0, 0.2);
  Add(s, Note(Wave::Square, 60.12, 0.32, 0.004, 0.18, 1200), 0.5, 0.2);
  return s;
}

Sig StageIntro() {  // a whoosh into a bright chord as the caption lands
  Sig s = Hiss(0.32, 91, ExpGlide(400, 3500, 0.3), 2.0, Shape(0.32, {{0, 0}, {0.25, 0.7}, {0.32, 0}}));
  Gain(s, 0.6);
  const double kChord[] = {79, 84, 88};  // G5 C6 E6
  for (int i = 0; i < 3; ++i) Add(s, Bell(Hz(kChord[i]), 0.8, 0.3, 0.6), 0.5, 0.26 + 0.015 * i);
  Add(s, Note(Wave::Triangle, 60, 0.6, 0.003, 0.25), 0.45, 0.26);
  return s;
}

// ---- heard in the sound test ---------------------------------------------------------------

Sig Coin() {
  Sig s = Note(Wave::Square, 83, 0.08, 0.001, 0.05, 3200);
  Add(s, Note(Wave::Square, 88, 0.35, 0.001, 0.12, 3200), 1.0, 0.07);
  return s;
}

Sig Jump() { return Tone(Wave::Pulse25, ExpGlide(260, 900, 0.14), 0.18, 0.002, 0.08, 3000); }

Sig Zap() { return Tone(Wave::Saw, ExpGlide(2400, 200, 0.2), 0.24, 0.001, 0.09, 3800); }

Sig Explosion() {
  Sig s = Amp(Lowpass(Noise(0.75, 101), ExpGlide(3000, 120, 0.6), 1.0), Perc(0.75, 0.003, 0.2));
  Add(s, Tone(Wave::Sine, ExpGlide(90, 40, 0.4), 0.6, 0.003, 0.2), 0.7);
  return s;
}

Sig Bubbles() {
  Sig s;
  Add(s, Pop(300, 1200, 0.03, 0.07), 1.0, 0.0);
  Add(s, Pop(380, 1500, 0.03, 0.07), 0.8, 0.09);
  Add(s, Pop(260, 1050, 0.03, 0.07), 0.9, 0.16);
  return s;
}

Sig Whistle() {
  return Amp(Osc(Wave::Sine, 0.5, Vibrato(ExpGlide(1200, 1900, 0.15), 7, 0.3, 0.15)),
             Shape(0.5, {{0, 0}, {0.03, 1}, {0.4, 0.8}, {0.5, 0}}));
}

Sig Warp() {
  return Amp(Fm(0.8, ExpGlide(200, 1600, 0.8), 0.5, LinGlide(4.0, 0.5, 0.8)),
             Shape(0.8, {{0, 0}, {0.05, 1}, {0.6, 0.7}, {0.8, 0}}));
}

Sig Alarm() {
  Sig s;
  for (int i = 0; i < 4; ++i) Add(s, Note(Wave::Square, i % 2 ? 76 : 81, 0.14, 0.003, 0.2, 2500), 0.8, 0.15 * i);
  return s;
}

Sig Claps() {
  Sig s;
  for (int i = 0; i < 3; ++i) {
    Add(s, Hiss(0.05, 111u + static_cast<uint32_t>(i), Const(1400), 1.2, Perc(0.05, 0.0005, 0.01)), 1.0, 0.055 * i);
  }
  return Drive(s, 2.5);
}

Sig Triad() {
  Sig s;
  const double kNotes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Add(s, Bell(Hz(kNotes[i]), 0.6, 0.22, 0.6), 0.7, 0.09 * i);
  return s;
}

Sig Drop() { return Tone(Wave::Sine, ExpGlide(1400, 180, 0.3), 0.34, 0.002, 0.2); }

Sig Magic() {
  Sig s = Sparkle(0.8, 12, 84, 121);
  Add(s, Amp(Osc(Wave::Sine, 0.8, ExpGlide(Hz(72), Hz(96), 0.6)), Shape(0.8, {{0, 0}, {0.1, 0.3}, {0.8, 0}})), 1.0);
  return s;
}

Sig Spring() {
  Curve f = [](double t) { return 300.0 * (1.0 + 0.35 * std::exp(-t / 0.15) * std::sin(2 * kPi * 14 * t)); };
  return Amp(Osc(Wave::Triangle, 0.5, f), Perc(0.5, 0.002, 0.16));
}

Sig Knock() {
  Sig s;
  for (int i = 0; i < 2; ++i) {
    Add(s, Tone(Wave::Sine, ExpGlide(260, 160, 0.03), 0.08, 0.001, 0.02), 1.0, 0.13 * i);
    Add(s, Amp(Bandpass(Noise(0.03, 131u + static_cast<uint32_t>(i)), Const(700), 1.5), Perc(0.03, 0.0005, 0.006)), 0.6,
        0.13 * i);
  }
  return s;
}

Sig Splash() {
  Sig s = Hiss(0.45, 141, ExpGlide(2500, 900, 0.4), 1.0, Perc(0.45, 0.004, 0.12));
  Add(s, Pop(400, 1400, 0.04, 0.1), 0.6);
  return s;
}

Sig Beep() { return Note(Wave::Square, 55, 0.3, 0.004, 1.0, 1500); }

Sig Heartbeat() {
  Sig s;
  Add(s, Tone(Wave::Sine, ExpGlide(110, 60, 0.05), 0.13, 0.002, 0.04), 1.0, 0.0);
  Add(s, Tone(Wave::Sine, ExpGlide(100, 55, 0.05), 0.13, 0.002, 0.04), 0.75, 0.16);
  return s;
}

Sig Stab() {  // a short brass-like chord
  Sig s;
  const double kNotes[] = {60, 64, 67, 72};
  for (double n : kNotes) {
    Sig v = Amp(Osc(Wave::Saw, 0.45, Const(Hz(n))), Shape(0.45, {{0, 0}, {0.02, 1}, {0.25, 0.6}, {0.45, 0}}));
    Add(s, Lowpass(v, ExpGlide(3500, 1200, 0.4)), 0.5);
  }
  return s;
}

// ---- the loose error sounds ----------------------------------------------------------------

Sig ErrorDouble() {
  Sig s = Note(Wave::Square, 50, 0.13, 0.003, 0.5, 1200);
  Add(s, Note(Wave::Square, 50, 0.13, 0.003, 0.5, 1200), 1.0, 0.18);
  return s;
}

Sig ErrorFall() { return Tone(Wave::Square, ExpGlide(Hz(57), Hz(45), 0.35), 0.4, 0.004, 0.5, 1200); }

}  // namespace

const std::vector<Effect>& Effects() {
  static const std::vector<Effect> kEffects = {
      {"IDW_01.wav", "move: the pair moves sideways; cursor of a player's menu", Move},
      {"IDW_02.wav", "cursor: menu cursor, name letter, continue count", Cursor},
      {"IDW_03.wav", "decide: a menu choice is made", Decide},
      {"IDW_04.wav", "cancel (sound test)", Cancel},
      {"IDW_05.wav", "mascot cue", Mascot},
      {"IDW_06.wav", "bubble pop (sound test)", Bubble},
      {"IDW_07.wav", "chain link 1", Chain1},
      {"IDW_08.wav", "chain link 2", Chain2},
      {"IDW_09.wav", "chain link 3", Chain3},
      {"IDW_10.wav", "chain link 4", Chain4},
      {"IDW_11.wav", "chain link 5", Chain5},
      {"IDW_12.wav", "chain link 6 and longer", Chain6},
      {"IDW_13.wav", "chain link 7 (sound test)", Chain7},
      {"IDW_14.wav", "level up", LevelUp},
      {"IDW_15.wav", "digger eats", DiggerEat},
      {"IDW_16.wav", "drill reaches the floor", DrillFloor},
      {"IDW_17.wav", "time bonus tick", BonusTick},
      {"IDW_18.wav", "top out", TopOut},
      {"IDW_19.wav", "rotate; drill crush", Rotate},
      {"IDW_20.wav", "records erased", Erase},
      {"IDW_21.wav", "coin (sound test)", Coin},
      {"IDW_22.wav", "jump (sound test)", Jump},
      {"IDW_23.wav", "zap (sound test)", Zap},
      {"IDW_24.wav", "explosion (sound test)", Explosion},
      {"IDW_25.wav", "bubbles (sound test)", Bubbles},
      {"IDW_26.wav", "land: a pair touches down", Land},
      {"IDW_27.wav", "garbage lands", GarbageLand},
      {"IDW_28.wav", "whistle (sound test)", Whistle},
      {"IDW_29.wav", "wipe", Wipe},
      {"IDW_30.wav", "warp (sound test)", Warp},
      {"IDW_31.wav", "alarm (sound test)", Alarm},
      {"IDW_32.wav", "claps (sound test)", Claps},
      {"IDW_33.wav", "chime arpeggio (sound test)", Triad},
      {"IDW_34.wav", "drop (sound test)", Drop},
      {"IDW_35.wav", "no time bonus", NoBonus},
      {"IDW_36.wav", "magic (sound test)", Magic},
      {"IDW_37.wav", "spring (sound test)", Spring},
      {"IDW_38.wav", "knock (sound test)", Knock},
      {"IDW_39.wav", "splash (sound test)", Splash},
      {"IDW_40.wav", "stage intro caption", StageIntro},
      {"IDW_41.wav", "pause", Pause},
      {"IDW_42.wav", "beep (sound test)", Beep},
      {"IDW_43.wav", "heartbeat (sound test)", Heartbeat},
      {"IDW_44.wav", "brass stab (sound test)", Stab},
      {"046.WAV", "error: a fade could not be done", ErrorDouble},
      {"047.WAV", "error: a fade could not be done", ErrorFall},
  };
  return kEffects;
}

}  // namespace sm
