#include "tools/sfx/synth/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Polynomial correction around a step of the naive waveform: it rounds the jump off over one
// sample on each side, which removes most of the aliasing a hard edge would fold back.
double StepCorrection(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Oscillator::Oscillator(Wave wave, double phase) : wave_(wave), phase_(Wrap(phase)) {}

float Oscillator::Next(double freqHz, double phaseMod) {
  const double step = std::fabs(freqHz) / kSampleRate;
  const double p = Wrap(phase_ + phaseMod / kTwoPi);
  double value = 0.0;
  switch (wave_) {
    case Wave::Sine: value = std::sin(kTwoPi * p); break;
    case Wave::Triangle:
      // Shifted a quarter cycle so it starts at zero and rising, like the sine.
      value = 1.0 - 4.0 * std::fabs(Wrap(p + 0.25) - 0.5);
      break;
    case Wave::Saw: value = 2.0 * p - 1.0 - (step > 0.0 ? StepCorrection(p, step) : 0.0); break;
    case Wave::Square:
      value = p < 0.5 ? 1.0 : -1.0;
      if (step > 0.0) {
        value += StepCorrection(p, step) - StepCorrection(Wrap(p + 0.5), step);
      }
      break;
  }
  phase_ = Wrap(phase_ + step);
  return static_cast<float>(value);
}

}  // namespace tagalong::sfx
