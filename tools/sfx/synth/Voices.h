#pragma once
#include <cstdint>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

/// Pitch of MIDI note `note` in hertz (69 = A4 = 440 Hz; fractions are cents).
double MidiHz(double note);

/// Exponential glide from `from` to `to` as `u` runs 0 → 1 (clamped): even steps to the ear.
double Glide(double from, double to, double u);

/// Level of a struck sound `t` seconds in: a smooth rise over `attack` seconds, then an
/// exponential fall with time constant `tau` seconds; zero before the strike.
double Strike(double t, double attack, double tau);

/// Shape of an FM bell: a sine carrier phase-modulated by a sine at `ratio` × its pitch.
struct BellTone {
  double ratio = 2.0;      // modulator / carrier; whole numbers ring sweetly, others metallic
  double index = 1.5;      // peak modulation in radians: the brightness of the strike
  double indexTau = 0.06;  // seconds for the brightness to fall to 1/e
  double tau = 0.25;       // seconds for the level to fall to 1/e
  double attack = 0.0015;  // seconds
};

/// One bell note at `freqHz` lasting `seconds`, bright at the strike and mellowing as it rings.
Buffer Bell(double freqHz, double seconds, const BellTone& tone);

/// One mallet note (marimba-like: a round fundamental with short-lived overtones).
Buffer Mallet(double freqHz, double seconds, double tau);

/// One plucked-string note (a noise burst circulating in a tuned, damped delay line).
/// `brightness` (0 … 1) sets how twangy the pluck is; `seed` picks the burst.
Buffer PluckString(double freqHz, double seconds, double brightness, std::uint64_t seed);

}  // namespace tagalong::sfx
