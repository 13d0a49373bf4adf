/*
 * Forwards static calls to the physics world of the current engine, looked up anew by World()
 * whenever one is needed. Without a world the caller gets a plain result, a count of 0, an empty
 * vector or false, and a layer rule is dropped, after a warning. Linecast does its own arithmetic
 * first: it turns a segment into a ray with a length limit and hands it to Raycast.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"

namespace engine {
namespace {
PhysicsWorld* World() {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w)
    Log::WarningOnce("physics:no-world-query", "physics query with no physics world; call PhysicsWorld::Install first");
  return w;
}
}  // namespace

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int size,
                                   uint32_t layerMask, QueryTriggers triggers) {
  // Checked before the cast below: a size of -1 would turn into a huge size_t and a span far past
  // the buffer.
  if (!results || size <= 0) {
    Log::WarningOnce("physics:overlap-buffer", "OverlapSphereNonAlloc: the results buffer is empty; nothing reported");
    return 0;
  }
  return OverlapSphereNonAlloc(center, radius, std::span<Collider*>(results, static_cast<size_t>(size)), layerMask,
                               triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapCircle(center, radius, results, layerMask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapCircleAll(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  // RaycastClosest writes `hit` only on success, so after false it still holds the caller's old
  // value.
  return w && w->RaycastClosest(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
  const Vector3 d = end - start;
  // Length on the plane, height left out: from (0, 1, 0) to (3, 2, 4) it is 5, the limit of the
  // ray.
  const float planar = std::sqrt(d.x * d.x + d.z * d.z);
  if (!plane::Finite(planar)) {
    Log::WarningOnce("physics:linecast-args", "Linecast: start or end is not finite; no hit");
    return false;
  }
  // A vertical or empty segment crosses nothing on the plane.
  if (planar <= 0.0f) return false;
  return Raycast(start, d, hit, planar, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->RaycastEvery(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = World()) w->SetIgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = World();
  return w && w->collisionMatrix().Ignores(layer1, layer2);
}

}  // namespace engine
