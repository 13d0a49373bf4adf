/*
 * Exponential smoother whose low-pass and high-pass outputs both advance the same state, so call
 * just one of them per sample.
 */
#include "tools/sfx/synth/OnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {

OnePole::OnePole(double cutoffHz) { SetCutoff(cutoffHz); }

void OnePole::SetCutoff(double cutoffHz) {
  // The clamp keeps coeff_ between 0 and 1, so state_ approaches x without overshooting.
  const double hz = std::clamp(cutoffHz, 1.0, 0.45 * kSampleRate);
  coeff_ = 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kSampleRate);
}

float OnePole::Lowpass(float x) {
  state_ += coeff_ * (x - state_);
  return static_cast<float>(state_);
}

float OnePole::Highpass(float x) { return x - Lowpass(x); }

}  // namespace tagalong::sfx
