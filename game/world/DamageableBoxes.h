#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

/// Geometry shared by everything crowds demolish: the point of an object's own boxes where a
/// blow lands and its health bar sits.
class DamageableBoxes {
 public:
  /// The closest point of the object's box colliders to `position`, boxes in component order, a
  /// later box winning when strictly closer or when the best so far is exactly 0 away; the
  /// object's position when it has no box.
  static engine::Vector3 ClosestPoint(const engine::GameObject& object, const engine::Vector3& position);
};
