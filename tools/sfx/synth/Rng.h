#pragma once
#include <cstdint>

namespace tagalong::sfx {

/// Small xorshift64* generator. Every sound seeds its own, so no file depends on the order in
/// which the others were made, and the same seed always gives the same noise.
class Rng {
 public:
  /// A generator whose sequence depends only on `seed` (any value, zero included).
  explicit Rng(std::uint64_t seed);

  /// Next raw 64-bit value.
  std::uint64_t NextU64();
  /// Uniform in [0, 1).
  double Uniform();
  /// Uniform in [lo, hi).
  double Range(double lo, double hi);
  /// Uniform in [-1, 1): one sample of white noise.
  float Bipolar();

 private:
  std::uint64_t state_;
};

}  // namespace tagalong::sfx
