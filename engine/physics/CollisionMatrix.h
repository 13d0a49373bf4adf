#pragma once
#include <cstdint>

namespace engine {

/// Which pairs of the 32 layers collide. Everything collides unless "config/layers.json" (member
/// "collisions") or game code says otherwise.
class CollisionMatrix {
 public:
  CollisionMatrix() { Reset(); }

  /// Every pair collides again.
  void Reset();
  /// Reads the "collisions" member of config/layers.json; bad entries are logged and skipped.
  void LoadFromConfig();
  /// Stops (ignore = true) or restores collisions between two layers, both ways.
  void SetIgnore(int a, int b, bool ignore);
  /// True when contacts between the two layers are suppressed; out-of-range layers never collide.
  bool Ignores(int a, int b) const { return !Collides(a, b); }
  /// True when the two layers make contacts.
  bool Collides(int a, int b) const { return a >= 0 && a < 32 && b >= 0 && b < 32 && ((rows_[a] >> b) & 1u) != 0; }

 private:
  uint32_t rows_[32];  // bit b of rows_[a]: layers a and b collide
};

}  // namespace engine
