/*
 * Keeps obstacles in step with the navigation data in one of two forms: cut out of the mesh
 * through world_, or standing in the crowd as a motionless agent. SyncObstacle compares an
 * obstacle with its last synced values, has ClearObstacle withdraw the old form, then adds the new
 * one. SyncTrackedBoxes does the same for box colliders as they switch on and off. Changes to the
 * cuts raise meshChanged_.
 */
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavSystemSupport.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

using namespace navsys;

// ---------------------------------------------------------------- obstacles

void NavSystem::ClearObstacle(NavMeshObstacle* o) {
  // Index -1 and reference 0 mean "not placed", so clearing twice is harmless.
  if (crowd_ && o->crowdIndex_ >= 0) crowd_->crowd->removeAgent(o->crowdIndex_);
  o->crowdIndex_ = -1;
  if (world_ && o->carveRef_) {
    world_->Remove(o->carveRef_);
    meshChanged_ = true;
  }
  o->carveRef_ = 0;
}

// An obstacle that holds no place skips the comparison and is tried again on each call, so one
// refused earlier, or carried by an agent, can still get in later.
void NavSystem::SyncObstacle(NavMeshObstacle* o) {
  if (!world_) return;
  Transform* t = o->transform();
  const bool placed = o->crowdIndex_ >= 0 || o->carveRef_ != 0;
  if (placed && t->version() == o->syncedVersion_ && o->center == o->syncedCenter_ && o->size == o->syncedSize_ &&
      o->radius == o->syncedRadius_ && o->height == o->syncedHeight_ && o->carving == o->syncedCarving_ &&
      o->shape == o->syncedShape_)
    return;
  // Must precede the adds below, which overwrite the index and reference needed to withdraw the
  // old form.
  ClearObstacle(o);
  o->syncedVersion_ = t->version();
  o->syncedCenter_ = o->center, o->syncedSize_ = o->size;
  o->syncedRadius_ = o->radius, o->syncedHeight_ = o->height;
  o->syncedCarving_ = o->carving, o->syncedShape_ = o->shape;

  const Vector3 c = t->TransformPoint(o->center);
  const Vector3 s = t->lossyScale();
  // With scale (2, 1, -3) a radius of 0.5 becomes 1.5: the larger horizontal factor counts, and
  // mirroring is ignored.
  const float r = o->radius * HorizontalScale(t), h = o->height * std::fabs(s.y);
  if (!Finite(c)) {
    Refuse(o, "obstacle position is not finite; ignored");
    return;
  }
  if (o->carving && o->shape == NavMeshObstacleShape::Box) {
    const Vector3 half(std::fabs(o->size.x * s.x) * 0.5f, std::fabs(o->size.y * s.y) * 0.5f,
                       std::fabs(o->size.z * s.z) * 0.5f);
    if (!Finite(half) || half.x <= 0.0f || half.z <= 0.0f) {
      Refuse(o, "obstacle box size must be positive and finite; ignored");
      return;
    }
    NavBox b{c, Vector3(half.x, std::max(half.y, 0.1f), half.z), YawOf(t)};
    o->carveRef_ = world_->AddBox(b);
    if (!o->carveRef_) Refuse(o, "obstacle could not be cut out of the navigation mesh");
    meshChanged_ = true;
    return;
  }
  if (!std::isfinite(r) || r <= 0.0f || !std::isfinite(h) || h <= 0.0f) {
    Refuse(o, "obstacle radius and height must be positive and finite; ignored");
    return;
  }
  if (o->carving) {
    // The cylinder is given by its base: centre height 1 and h = 2 start it at 0.
    o->carveRef_ = world_->AddCylinder(Vector3(c.x, c.y - h * 0.5f, c.z), r, h);
    if (!o->carveRef_) Refuse(o, "obstacle could not be cut out of the navigation mesh");
    meshChanged_ = true;
    return;
  }
  if (!crowd_) return;
  if (const auto* carrier = o->GetComponent<NavMeshAgent>(); carrier && carrier->isActiveAndEnabled()) {
    // Carried by its own agent (see CarriedObstacle): others steer around that agent instead.
    return;
  }
  // A member of the crowd that never moves and looks for no neighbours: others avoid and push
  // off it, nothing pushes it.
  dtCrowdAgentParams p{};
  p.radius = r;
  p.height = std::max(h, 0.1f);
  p.collisionQueryRange = 0.0f;
  p.pathOptimizationRange = 0.0f;
  const float pos[3] = {c.x, c.y, c.z};
  int idx = crowd_->crowd->addAgent(pos, &p);
  // A negative index means no free slot, so the crowd is enlarged and asked once more.
  if (idx < 0) {
    GrowCrowd();
    idx = crowd_->crowd->addAgent(pos, &p);
  }
  if (idx < 0) Refuse(o, "obstacle could not join the crowd");
  o->crowdIndex_ = idx;
}

void NavSystem::SyncTrackedBoxes() {
  for (TrackedBox& tb : tracked_) {
    BoxCollider* c = tb.collider.get();
    const bool on = c && c->isActiveAndEnabled();
    if (!on && tb.handle) {
      world_->Remove(tb.handle);
      tb.handle = 0;
      meshChanged_ = true;
    } else if (on && !tb.handle) {
      NavBox b;
      if (ColliderBox(c, b)) tb.handle = world_->AddBox(b);
      meshChanged_ = true;
    }
  }
  // Runs last: a destroyed collider's cut is removed above through the handle that this erases.
  std::erase_if(tracked_, [](const TrackedBox& tb) { return !tb.collider.get(); });
}

}  // namespace engine
