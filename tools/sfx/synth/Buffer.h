#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace tagalong::sfx {

/// Rate of every file the tool writes, in hertz.
inline constexpr int kSampleRate = 44100;

/// Time in seconds of sample `index`.
inline double SampleTime(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

/// Whole samples in `seconds` (rounded to the nearest).
std::size_t SampleCount(double seconds);

/// Mono float samples at kSampleRate; full scale is ±1.
class Buffer {
 public:
  /// A silent buffer lasting `seconds`.
  explicit Buffer(double seconds = 0.0);

  /// Number of samples.
  std::size_t Size() const { return samples_.size(); }
  /// Duration in seconds.
  double Seconds() const;

  float& operator[](std::size_t i) { return samples_[i]; }
  float operator[](std::size_t i) const { return samples_[i]; }
  /// Every sample, for whole-buffer passes.
  std::span<float> Samples() { return samples_; }
  /// Every sample, read-only.
  std::span<const float> Samples() const { return samples_; }

  /// Adds `other` × `gain` from `atSeconds` on; whatever runs past the end is dropped.
  void Mix(const Buffer& other, double atSeconds, float gain = 1.0f);
  /// Adds `other` × `gain` from `atSeconds` on, wrapping what runs past the end to the start, so
  /// a note ringing over a loop's seam is heard at its beginning.
  void MixWrapped(const Buffer& other, double atSeconds, float gain = 1.0f);
  /// Multiplies every sample by `gain`.
  void Scale(float gain);
  /// Largest absolute sample.
  float Peak() const;
  /// Mean sample value: the DC offset.
  double Mean() const;

 private:
  std::vector<float> samples_;
};

}  // namespace tagalong::sfx
