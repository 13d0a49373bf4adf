/*
 * Turns a frequency and q into filter coefficients and runs samples through them. The setters
 * change only the coefficients, never z1_ and z2_, so a sweep continues smoothly from the past
 * signal.
 */
#include "tools/sfx/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/synth/Buffer.h"

namespace tagalong::sfx {
namespace {

struct Corner {
  double cosW;
  double alpha;
};

Corner CornerOf(double hz, double q) {
  // The clamp tops out at 19845 Hz, below half the sample rate, and the floor on q keeps the
  // division finite.
  const double w = 2.0 * std::numbers::pi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::SetLowpass(double cutoffHz, double q) {
  const Corner c = CornerOf(cutoffHz, q);
  const double k = (1.0 - c.cosW) / 2.0;
  Set(k, 2.0 * k, k, 1.0 + c.alpha, -2.0 * c.cosW, 1.0 - c.alpha);
}

void Biquad::SetHighpass(double cutoffHz, double q) {
  const Corner c = CornerOf(cutoffHz, q);
  const double k = (1.0 + c.cosW) / 2.0;
  Set(k, -2.0 * k, k, 1.0 + c.alpha, -2.0 * c.cosW, 1.0 - c.alpha);
}

void Biquad::SetBandpass(double centreHz, double q) {
  const Corner c = CornerOf(centreHz, q);
  Set(c.alpha, 0.0, -c.alpha, 1.0 + c.alpha, -2.0 * c.cosW, 1.0 - c.alpha);
}

// Dividing by a0 here saves Process a division per sample.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // Order matters: this needs the old z2_, which the next line overwrites.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

void Biquad::Reset() { z1_ = z2_ = 0.0; }

}  // namespace tagalong::sfx
