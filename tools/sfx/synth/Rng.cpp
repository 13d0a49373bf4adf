#include "tools/sfx/synth/Rng.h"

namespace tagalong::sfx {

Rng::Rng(std::uint64_t seed) {
  // Scramble the seed once so neighbouring seeds (1, 2, 3…) start far apart, and so that zero,
  // which xorshift can never leave, does not reach the state.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  state_ = z != 0 ? z : 0x2545F4914F6CDD1Dull;
}

std::uint64_t Rng::NextU64() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
  // The top 53 bits fill a double's mantissa exactly.
  return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

float Rng::Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

}  // namespace tagalong::sfx
