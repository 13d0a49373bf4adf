#pragma once

namespace tagalong::sfx {

/// One-pole smoothing filter: a gentle 6 dB/octave low-pass, or the high-pass left over.
class OnePole {
 public:
  /// A filter whose corner is at `cutoffHz`.
  explicit OnePole(double cutoffHz = 1000.0);

  /// Moves the corner to `cutoffHz`; safe to call every sample.
  void SetCutoff(double cutoffHz);
  /// Next low-passed sample.
  float Lowpass(float x);
  /// Next high-passed sample (the input minus its low-passed part).
  float Highpass(float x);

 private:
  double coeff_ = 0.0;
  double state_ = 0.0;
};

}  // namespace tagalong::sfx
