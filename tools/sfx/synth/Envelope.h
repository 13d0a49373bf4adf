#pragma once

namespace tagalong::sfx {

/// Attack-decay-sustain-release level curve. Attack and release are smooth (no corner at
/// either end), so a note shaped by it never clicks on or off.
class Envelope {
 public:
  /// `attack` seconds to full level, `decay` seconds to settle at `sustain` (0 … 1) while held,
  /// `release` seconds to silence after the key is let go.
  Envelope(double attack, double decay, double sustain, double release);

  /// Level (0 … 1) `t` seconds after the note starts, the key held for `gate` seconds.
  float Level(double t, double gate) const;
  /// Seconds from the start until the level is back at zero for a key held `gate` seconds.
  double Length(double gate) const { return gate + release_; }

 private:
  double Held(double t) const;

  double attack_;
  double decay_;
  double sustain_;
  double release_;
};

}  // namespace tagalong::sfx
