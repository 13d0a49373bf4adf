#pragma once
#include <array>
#include <cstdint>

namespace QorUtils {

/// Knuth's subtractive generator in its common form: 55 words of state, modulus 2^31 - 1.
/// The same seed always gives the same sequence.
class SubtractiveGenerator {
 public:
  explicit SubtractiveGenerator(int32_t seed);

  /// Next integer in [0, 2147483647).
  int32_t Next();
  /// Next unit sample in [0, 1).
  double Sample() { return Next() * (1.0 / kModulus); }

  static constexpr int32_t kModulus = 2147483647;

 private:
  std::array<int32_t, 56> seedArray_{};  // slots 1..55 are used
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace QorUtils
