#pragma once

namespace tagalong::sfx {

/// Second-order resonant filter (low-pass, high-pass or band-pass), transposed direct form II.
/// The shape may be changed every sample for sweeps; the state carries over.
class Biquad {
 public:
  /// Low-pass at `cutoffHz`; `q` 0.707 is flat, higher rings at the corner.
  void SetLowpass(double cutoffHz, double q);
  /// High-pass at `cutoffHz`.
  void SetHighpass(double cutoffHz, double q);
  /// Band-pass around `centreHz` with unit gain at the centre; higher `q` is narrower.
  void SetBandpass(double centreHz, double q);
  /// Next filtered sample.
  float Process(float x);
  /// Forgets the past input, as if the filter had been silent.
  void Reset();

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);

  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace tagalong::sfx
