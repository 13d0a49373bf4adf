/*
 * Produces a repeatable integer sequence by subtracting one word of a circular table from another.
 * The constructor fills the table from the seed and mixes it four times. Next then overwrites one
 * word per call and moves both indices on, so each result feeds later ones.
 */
#include "game/utils/SubtractiveGenerator.h"

#include <limits>

namespace QorUtils {
namespace {
constexpr int32_t kSeed = 161803398;
// The state words subtract with 32-bit wrap-around; a seed near the largest magnitude relies on it.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
}  // namespace

SubtractiveGenerator::SubtractiveGenerator(int32_t seed) {
  // The smallest int has no positive counterpart, so it is replaced before negation could
  // overflow. Seeds 5 and -5 give the same sequence.
  int32_t subtraction =
      seed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : (seed < 0 ? -seed : seed);
  int32_t mj = kSeed - subtraction;
  seedArray_[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // As 21 and 55 share no factor, the steps 21, 42, 8 and so on reach slots 1 to 54 once each;
    // slot 55 is already set.
    int ii = (21 * i) % 55;
    seedArray_[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk += kModulus;
    mj = seedArray_[ii];
  }
  for (int pass = 1; pass < 5; ++pass) {
    for (int i = 1; i < 56; ++i) {
      seedArray_[i] = Sub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
      if (seedArray_[i] < 0) seedArray_[i] += kModulus;
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

int32_t SubtractiveGenerator::Next() {
  int locINext = inext_ + 1;
  if (locINext >= 56) locINext = 1;
  int locINextp = inextp_ + 1;
  if (locINextp >= 56) locINextp = 1;
  int32_t retVal = Sub(seedArray_[locINext], seedArray_[locINextp]);
  // The result must stay below the modulus for Sample to stay below 1.
  if (retVal == kModulus) --retVal;
  if (retVal < 0) retVal += kModulus;
  seedArray_[locINext] = retVal;
  inext_ = locINext;
  inextp_ = locINextp;
  return retVal;
}

}  // namespace QorUtils
