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
  /// Reads the "collisions" member of config/layers.json ("ignore": pairs of layers, "separate":
  /// layers whose members keep apart through the crowd separation); bad entries are logged and skipped.
  void LoadFromConfig();
  /// Stops (ignore = true) or restores collisions between two layers, both ways.
  void SetIgnore(int a, int b, bool ignore);
  /// True when contacts between the two layers are suppressed; out-of-range layers never collide.
  /// (A layer that separates itself is not ignored by itself: its members still keep apart.)
  bool Ignores(int a, int b) const { return !(a >= 0 && a < 32 && b >= 0 && b < 32 && ((rows_[a] >> b) & 1u) != 0); }
  /// True when the two layers make contacts in Box2D.
  bool Collides(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && ((rows_[a] >> b) & 1u) != 0 && !(a == b && SeparatesItself(a));
  }
  /// Makes the moving circles of `layer` (a crowd's members) keep apart from each other through
  /// the world's own crowd separation instead of Box2D contacts, which make no hooks.
  void SetSeparatesItself(int layer, bool on);
  /// True when the layer's members separate through the crowd separation.
  bool SeparatesItself(int layer) const { return layer >= 0 && layer < 32 && ((separating_ >> layer) & 1u) != 0; }

 private:
  uint32_t rows_[32];        // bit b of rows_[a]: layers a and b collide
  uint32_t separating_ = 0;  // bit a: layer a separates itself
};

}  // namespace engine
