/*
 * Computes a note's level directly from time, without stored state, so it can be asked in any
 * order. Level uses Held while the key is down, then fades from it.
 */
#include "tools/sfx/synth/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tagalong::sfx {

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, 0.0)),
      decay_(std::max(decay, 0.0)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, 0.0)) {}

double Envelope::Held(double t) const {
  if (t < 0.0) {
    return 0.0;
  }
  if (t < attack_) {
    const double s = std::sin(0.5 * std::numbers::pi * t / attack_);
    return s * s;
  }
  // Avoids dividing by zero; a zero attack never reaches its own division.
  if (decay_ <= 0.0) {
    return sustain_;
  }
  // The fall towards sustain is 99 % done after `decay` seconds.
  return sustain_ + (1.0 - sustain_) * std::exp(-4.6 * (t - attack_) / decay_);
}

float Envelope::Level(double t, double gate) const {
  if (t < gate) {
    return static_cast<float>(Held(t));
  }
  if (release_ <= 0.0 || t >= gate + release_) {
    return 0.0f;
  }
  const double u = (t - gate) / release_;
  // Starting from Held(gate) avoids a jump when the key is released mid-attack.
  return static_cast<float>(Held(gate) * 0.5 * (1.0 + std::cos(std::numbers::pi * u)));
}

}  // namespace tagalong::sfx
