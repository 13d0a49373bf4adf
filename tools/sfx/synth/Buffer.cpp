/*
 * Holds the samples and places sounds in time. Both mixing methods turn seconds into a start index
 * through SampleCount and add to what is already there, so layers build up in any order.
 */
#include "tools/sfx/synth/Buffer.h"

#include <algorithm>
#include <cmath>

namespace tagalong::sfx {

std::size_t SampleCount(double seconds) {
  // Negative times count as zero, so mixing at -0.1 s starts at sample 0 without trimming the
  // sound.
  if (seconds <= 0.0) {
    return 0;
  }
  return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

Buffer::Buffer(double seconds) : samples_(SampleCount(seconds), 0.0f) {}

double Buffer::Seconds() const { return SampleTime(samples_.size()); }

void Buffer::Mix(const Buffer& other, double atSeconds, float gain) {
  const std::size_t start = SampleCount(atSeconds);
  // Also keeps the unsigned subtraction below from wrapping round.
  if (start >= samples_.size()) {
    return;
  }
  const std::size_t n = std::min(other.Size(), samples_.size() - start);
  for (std::size_t i = 0; i < n; ++i) {
    samples_[start + i] += other[i] * gain;
  }
}

void Buffer::MixWrapped(const Buffer& other, double atSeconds, float gain) {
  // An empty buffer would make the modulo below divide by zero.
  if (samples_.empty()) {
    return;
  }
  const std::size_t start = SampleCount(atSeconds) % samples_.size();
  for (std::size_t i = 0; i < other.Size(); ++i) {
    // In a 10-sample loop, 4 samples from index 8 land on 8, 9, 0 and 1.
    samples_[(start + i) % samples_.size()] += other[i] * gain;
  }
}

void Buffer::Scale(float gain) {
  for (float& s : samples_) {
    s *= gain;
  }
}

float Buffer::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) {
    peak = std::max(peak, std::fabs(s));
  }
  return peak;
}

double Buffer::Mean() const {
  if (samples_.empty()) {
    return 0.0;
  }
  double sum = 0.0;
  for (float s : samples_) {
    sum += s;
  }
  return sum / static_cast<double>(samples_.size());
}

}  // namespace tagalong::sfx
