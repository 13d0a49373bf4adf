#pragma once
// Queries and layer rules on the current engine's physics world.
// The world is the ground plane: Box2D's x is world x and Box2D's y is world z. Heights are
// visual only, so a sphere overlap is a circle on the plane and a line cast "1 m above the
// ground" is the same line cast on the plane; hit points keep the query's own height.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

/// Whether a query reports trigger colliders. Queries include them by default because the game's
/// sensors look for trigger areas as well as bodies.
enum class QueryTriggers { Include, Ignore };

/// Every layer.
inline constexpr uint32_t kAllLayers = ~0u;

/// What a ray or line cast hit. `distance` is measured on the ground plane.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // on the plane (y = 0), pointing out of the hit collider
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the attached rigidbody's transform, else the collider's
};

/// Static entry points of the physics module; all act on `PhysicsWorld::Get()`.
/// Results are ordered by ascending distance from the query's start, ties by collider instance id.
/// A collider whose shape contains the start of a ray is not reported by that ray.
class Physics {
 public:
  /// Colliders overlapping the circle of `radius` around `center`; fills at most `size` of them,
  /// nearest first, and returns how many it wrote.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int size,
                                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
  /// Same as above into a span.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
  /// Every collider overlapping the circle, nearest first (allocates; not for per-frame hot loops).
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Include);

  /// Nearest hit along `direction` (its y is ignored) within `maxDistance`; false when nothing is hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Include);
  /// Nearest hit on the segment from `start` to `end`, on the plane.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Include);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Include);

  /// Stops (or restores) contacts between two layers; takes effect on the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  /// True when contacts between the two layers are suppressed.
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
