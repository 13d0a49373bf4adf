#pragma once
#include <cstddef>
#include <vector>

#include "tools/sfx/synth/OnePole.h"

namespace tagalong::sfx {

/// A small room: parallel damped feedback combs into two allpass diffusers. It gives the dry
/// synth tones some air; the tails stay short enough for one-shots, and lows are kept out of it
/// so booms and bass do not turn into a long rumble.
class Reverb {
 public:
  /// `decay` (0 … 1) sets the tail length, `damping` (0 … 1) how fast the highs die in it.
  Reverb(double decay, double damping);

  /// Wet output for the next input sample (the dry signal is not included).
  float Process(float dry);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float lowpassed = 0.0f;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t pos = 0;
  };

  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
  OnePole lowCut_;
  float feedback_;
  float damping_;
};

}  // namespace tagalong::sfx
