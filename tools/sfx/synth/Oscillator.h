#pragma once

namespace tagalong::sfx {

/// Waveforms an Oscillator can make.
enum class Wave { Sine, Triangle, Saw, Square };

/// Phase-accumulating oscillator. The frequency may change every sample, which is what sweeps
/// and vibrato need; saw and square are band-limited so high notes do not alias into hiss.
class Oscillator {
 public:
  /// An oscillator of `wave` starting at `phase` cycles (0 … 1).
  explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0);

  /// Next sample (−1 … 1) at `freqHz`, its phase shifted by `phaseMod` radians (for FM).
  float Next(double freqHz, double phaseMod = 0.0);

 private:
  Wave wave_;
  double phase_;  // cycles, in [0, 1)
};

}  // namespace tagalong::sfx
