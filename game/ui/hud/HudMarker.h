#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

/// Placement of the minimap's and the leader finder's markers. Their layouts anchor every marker
/// at the centre of a parent whose pivot is its centre, so a marker's local position is its
/// anchored position; the Transform is written too, so world queries in the same frame agree.
class HudMarker {
 public:
  static void SetLocalPosition(engine::RectTransform* marker, const engine::Vector2& local);
  static void SetUniformScale(engine::Transform* marker, float scale);
  static void SetZRotation(engine::Transform* marker, float degrees);
};
