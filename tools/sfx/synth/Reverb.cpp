/*
 * Turns each input sample into wet reverb: the low-cut input feeds the damped combs in parallel,
 * and their average runs through the allpasses in series. The delay lines and filter states
 * persist between calls. One instance therefore serves one continuous signal, fed in order.
 */
#include "tools/sfx/synth/Reverb.h"

#include <algorithm>
#include <array>

namespace tagalong::sfx {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the combs' echoes do not line up
// into a metallic ring.
constexpr std::array<std::size_t, 4> kCombLengths = {1433, 1601, 1777, 1933};
constexpr std::array<std::size_t, 2> kAllpassLengths = {541, 227};
constexpr float kAllpassGain = 0.5f;
constexpr double kLowCutHz = 250.0;

}  // namespace

Reverb::Reverb(double decay, double damping)
    : lowCut_(kLowCutHz),
      feedback_(static_cast<float>(0.6 + 0.3 * std::clamp(decay, 0.0, 1.0))),
      damping_(static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.6)) {
  for (std::size_t n : kCombLengths) {
    combs_.push_back({std::vector<float>(n, 0.0f)});
  }
  for (std::size_t n : kAllpassLengths) {
    allpasses_.push_back({std::vector<float>(n, 0.0f)});
  }
}

float Reverb::Process(float dry) {
  const float in = lowCut_.Highpass(dry);
  float sum = 0.0f;
  for (Comb& c : combs_) {
    const float out = c.line[c.pos];
    // This low-pass sits inside the loop, so highs lose more on every trip. Its gain never exceeds
    // 1, and feedback_ is at most 0.9, so the echoes always die away.
    c.lowpassed = out * (1.0f - damping_) + c.lowpassed * damping_;
    c.line[c.pos] = in + c.lowpassed * feedback_;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  float y = sum / static_cast<float>(combs_.size());
  for (Allpass& a : allpasses_) {
    const float delayed = a.line[a.pos];
    a.line[a.pos] = y + delayed * kAllpassGain;
    y = delayed - y * kAllpassGain;
    a.pos = (a.pos + 1) % a.line.size();
  }
  return y;
}

}  // namespace tagalong::sfx
