// Overlap and ray queries on the ground plane. Candidates come from Box2D's broad phase; the exact
// test and the ordering (distance, then instance id) are ours, so results do not depend on the
// tree's layout.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// CreateFixture puts the Collider pointer into the fixture's user data, which is what makes this
// cast valid.
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Layers as of the last step (the fixture's filter carries them), like the contacts see them.
bool Accepts(const b2Fixture* f, uint32_t mask, QueryTriggers triggers) {
  if (triggers == QueryTriggers::Ignore && f->IsSensor()) return false;
  // The range check comes before the shift, since shifting a 32-bit value by 32 or more is
  // undefined. Layer 3 is accepted when the mask has the bit of value 8 set.
  const int layer = f->GetFilterData().groupIndex;
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

// Gathers candidates with their distances, from the query grid when it can be used, else from
// Box2D plus the bodies kept out of it, then lets TakeNearest sort and copy them. Returns the
// number written; candidates_ keeps the full list, which OverlapCircleAll relies on.
int PhysicsWorld::OverlapCircle(const Vector3& center, float radius, std::span<Collider*> results, uint32_t mask,
                                QueryTriggers triggers) {
  if (results.empty()) {
    Log::WarningOnce("physics:overlap-buffer", "OverlapSphereNonAlloc: the results buffer is empty; nothing reported");
    return 0;
  }
  // A negative radius would swap the corners of the box built below, and a NaN would make its
  // comparisons meaningless. A radius of 0 is allowed and asks for what covers the point.
  if (!plane::Finite(center.x) || !plane::Finite(center.z) || !plane::Finite(radius) || radius < 0.0f) {
    Log::WarningOnce("physics:overlap-args",
                     fmt::format("OverlapSphere: centre ({}, {}, {}) or radius {} is not usable; "
                                 "nothing reported",
                                 center.x, center.y, center.z, radius));
    return 0;
  }
  candidates_.clear();
  if (UseGrid(radius)) {
    grids_.Overlap(center.x, center.z, radius, mask, triggers == QueryTriggers::Ignore, candidates_);
    return TakeNearest(results);
  }
  // The shape data lives in the collider (centre, half extents, angle in the body's frame), which
  // is cheaper to test against than Box2D's general polygon distance.
  struct Query final : b2QueryCallback {
    PhysicsWorld* w;
    b2Vec2 q;
    float r;
    uint32_t mask;
    QueryTriggers triggers;
    bool ReportFixture(b2Fixture* f) override {
      if (!Accepts(f, mask, triggers)) return true;
      const b2Transform& xf = f->GetBody()->GetTransform();
      float d;
      if (f->GetType() == b2Shape::e_circle) {
        // Circles are tested from the fixture alone: most candidates are rejected without
        // touching their collider.
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        const b2Vec2 wc = b2Mul(xf, circle->m_p);
        // Compared squared to spare the root for rejects. With r 2, a circle of radius 0.5 and
        // centres 2.3 apart, 5.29 is within 6.25 and d becomes 1.8, the gap to the edge.
        const float reach = r + circle->m_radius, sq = (q - wc).LengthSquared();
        if (sq > reach * reach) return true;
        d = std::sqrt(sq) - circle->m_radius;
      } else {
        const Collider* box = ColliderOf(f);
        const b2Vec2 wc = b2Mul(xf, b2Vec2(box->link_->local.cx, box->link_->local.cz));
        const b2Rot rot = b2Mul(xf.q, b2Rot(box->link_->angle));
        // The query centre in the box's own frame, where the nearest point is found per axis. For
        // half extents 2 and 1 and l = (5, 5) the gaps are 3 and 4, so d is 5; inside the box both
        // are 0.
        const b2Vec2 l = b2MulT(rot, q - wc);
        const float dx = std::max(std::fabs(l.x) - box->link_->local.hx, 0.0f);
        const float dz = std::max(std::fabs(l.y) - box->link_->local.hz, 0.0f);
        d = std::sqrt(dx * dx + dz * dz);
        if (d > r) return true;
      }
      Collider* c = ColliderOf(f);
      // A centre inside a circle gives a negative d; clamped to 0, all colliders around the centre
      // tie and go by instance id.
      w->candidates_.push_back({std::max(d, 0.0f), c->GetInstanceID(), c});
      return true;
    }
  } query;
  query.w = this;
  query.q.Set(center.x, center.z);
  query.r = radius;
  query.mask = mask;
  query.triggers = triggers;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.z - radius);
  box.upperBound.Set(center.x + radius, center.z + radius);
  world_->QueryAABB(&query, box);
  OverlapMembers(center, radius, mask, triggers);
  return TakeNearest(results);
}

// Adds the crowd members whose bodies are disabled in Box2D and so are not met by QueryAABB.
// Nothing to do while ownPathCount_ is 0.
void PhysicsWorld::OverlapMembers(const Vector3& center, float radius, uint32_t mask, QueryTriggers triggers) {
  if (ownPathCount_ == 0) return;
  grids_.Members(colliders_)
      .Overlap(center.x, center.z, radius, mask, triggers == QueryTriggers::Ignore, candidates_, true);
}

// Sorts only as far as needed: with 50 candidates and 4 slots the nearest 4 are put in order and
// the rest left unsorted. Slots past the returned count are not written.
int PhysicsWorld::TakeNearest(std::span<Collider*> results) {
  auto nearer = [](const Candidate& a, const Candidate& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
  };
  const size_t k = std::min(candidates_.size(), results.size());
  if (k < candidates_.size())
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(k), candidates_.end(),
                      nearer);
  else
    std::sort(candidates_.begin(), candidates_.end(), nearer);
  for (size_t i = 0; i < k; ++i) results[i] = candidates_[i].collider;
  return static_cast<int>(k);
}

// During a step the grid is left alone, because bodies, transforms and grid may not agree until
// the step has ended.
bool PhysicsWorld::UseGrid(float radius) {
  return settings.queryGrid && !stepping_ && grids_.Ready(radius, colliders_);
}

void PhysicsWorld::RebuildQueryGrid() {
  if (!stepping_) grids_.Rebuild(colliders_);
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(const Vector3& center, float radius, uint32_t mask,
                                                      QueryTriggers triggers) {
  // Size the answer from a first pass so that nothing is cut off.
  Collider* probe[1];
  // TakeNearest leaves candidates_ at full length: with 7 overlaps this call returns 1,
  // candidates_.size() is 7, and the second call fills all 7.
  if (OverlapCircle(center, radius, probe, mask, triggers) == 0) return {};
  std::vector<Collider*> out(candidates_.size());
  out.resize(static_cast<size_t>(OverlapCircle(center, radius, out, mask, triggers)));
  return out;
}

namespace {

// Receives hits from both Box2D's ray cast and RayMembers. With `all` set it appends every
// accepted hit to `hits`, which must then be set; otherwise it keeps the best by fraction, then
// id.
struct RayQuery final : b2RayCastCallback {
  uint32_t mask;
  QueryTriggers triggers;
  bool all;
  // Beyond the largest fraction, 1, so that the first accepted hit wins.
  float bestFraction = 2.0f;
  int bestId = 0;
  Collider* best = nullptr;
  b2Vec2 bestPoint, bestNormal;
  struct Hit {
    float fraction;
    int id;
    Collider* collider;
    b2Vec2 point, normal;
  };
  std::vector<Hit>* hits = nullptr;

  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // For Box2D, -1 skips this fixture, 1 goes on with the ray uncut, and a fraction shortens the
    // ray to that point.
    if (!Accepts(f, mask, triggers)) return -1.0f;
    Collider* c = ColliderOf(f);
    const int id = c->GetInstanceID();
    if (all) {
      hits->push_back({fraction, id, c, point, normal});
      return 1.0f;
    }
    if (fraction < bestFraction || (fraction == bestFraction && id < bestId)) {
      bestFraction = fraction;
      bestId = id;
      best = c;
      bestPoint = point;
      bestNormal = normal;
    }
    return fraction;  // only nearer (or equally near) hits from here on
  }
};

// The planar segment of a ray; false when it has no extent on the plane.
bool PlanarRay(const Vector3& origin, const Vector3& direction, float maxDistance, b2Vec2& p1, b2Vec2& p2,
               float& length, float& climb) {
  if (!plane::Finite(origin) || !plane::Finite(direction) || std::isnan(maxDistance)) {
    Log::WarningOnce("physics:ray-args",
                     fmt::format("Raycast: origin ({}, {}, {}) or direction ({}, {}, {}) or distance "
                                 "{} is not usable; no hit",
                                 origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance));
    return false;
  }
  const float planar = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (planar < 1e-6f) return false;  // straight up or down: nothing on the plane to cross
  // Turns the default infinite distance into a finite one; p2 could not be computed from infinity.
  // Zero and negative distances fail the next test.
  length = std::min(maxDistance, plane::kMaxRayDistance);
  if (!(length > 0.0f)) return false;
  climb = direction.y / planar;
  p1.Set(origin.x, origin.z);
  // Dividing by planar makes the direction a unit vector on the plane. For (3, 1, 4) planar is 5,
  // climb 0.2, and a length of 10 puts p2 at 6 in x and 8 in z from the origin.
  p2.Set(origin.x + direction.x / planar * length, origin.z + direction.z / planar * length);
  return true;
}

// Members out of Box2D, which its ray cast never meets: the same fixture test on each candidate.
void RayMembers(const QueryGrid& members, b2Fixture* (*fixtureOf)(Collider*), RayQuery& q, b2Vec2 p1, b2Vec2 p2) {
  const b2Vec2 lo = b2Min(p1, p2), hi = b2Max(p1, p2);
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  members.Visit(lo.x, lo.y, hi.x, hi.y, q.mask, q.triggers == QueryTriggers::Ignore, true,
                [&](const QueryGrid::Shape& s) {
                  b2Fixture* f = fixtureOf(s.collider);
                  b2RayCastOutput out;
                  // The fraction ReportFixture returns goes unused here: each candidate is tested
                  // over the whole ray and the comparison there picks the nearest.
                  if (f && f->RayCast(&out, input, 0))
                    q.ReportFixture(f, p1 + out.fraction * (p2 - p1), out.normal, out.fraction);
                });
}

RaycastHit MakeHit(const Vector3& origin, float climb, float distance, Collider* c, b2Vec2 point, b2Vec2 normal) {
  RaycastHit h;
  // Box2D's y goes back to world z, and the height climbs with the distance: from 1 m with climb
  // 0.2, a hit at 2.5 m is at height 1.5.
  h.point = Vector3(point.x, origin.y + climb * distance, point.y);
  h.normal = Vector3(normal.x, 0.0f, normal.y);
  h.distance = distance;
  h.collider = c;
  Rigidbody* rb = c->attachedRigidbody();
  h.transform = rb ? rb->transform() : c->transform();
  return h;
}

}  // namespace

b2Fixture* PhysicsWorld::FixtureOfLink(const ColliderLink* l) { return l->fixture; }

// Box2D's cast runs first and RayMembers competes through the same RayQuery, so q.best is the
// nearest of both. `hit` is written only when something was found.
bool PhysicsWorld::RaycastClosest(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                                  QueryTriggers triggers, RaycastHit& hit) {
  b2Vec2 p1, p2;
  float length, climb;
  if (!PlanarRay(origin, direction, maxDistance, p1, p2, length, climb)) return false;
  RayQuery q;
  q.mask = mask;
  q.triggers = triggers;
  q.all = false;
  world_->RayCast(&q, p1, p2);
  if (ownPathCount_ > 0) RayMembers(grids_.Members(colliders_), FixtureOf, q, p1, p2);
  if (!q.best) return false;
  hit = MakeHit(origin, climb, q.bestFraction * length, q.best, q.bestPoint, q.bestNormal);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastEvery(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                   uint32_t mask, QueryTriggers triggers) {
  b2Vec2 p1, p2;
  float length, climb;
  if (!PlanarRay(origin, direction, maxDistance, p1, p2, length, climb)) return {};
  std::vector<RayQuery::Hit> hits;
  RayQuery q;
  q.mask = mask;
  q.triggers = triggers;
  q.all = true;
  q.hits = &hits;
  world_->RayCast(&q, p1, p2);
  if (ownPathCount_ > 0) RayMembers(grids_.Members(colliders_), FixtureOf, q, p1, p2);
  // The hits arrive in no useful order. All share one length, so sorting by fraction is sorting by
  // distance.
  std::sort(hits.begin(), hits.end(), [](const RayQuery::Hit& a, const RayQuery::Hit& b) {
    return a.fraction < b.fraction || (a.fraction == b.fraction && a.id < b.id);
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(MakeHit(origin, climb, h.fraction * length, h.collider, h.point, h.normal));
  return out;
}

// ---------------------------------------------------------------- debug overlay

void PhysicsWorld::DebugLines(std::vector<DebugLine>& out) const {
  static const Color kStatic(0.6f, 0.6f, 0.6f), kDynamic(0.2f, 0.9f, 0.3f), kSleeping(0.15f, 0.4f, 0.2f),
      kKinematic(0.3f, 0.6f, 1.0f), kTrigger(1.0f, 0.85f, 0.1f);
  for (const auto& link : colliders_) {
    const Collider* c = link->collider;
    if (!c->link_->fixture) continue;
    const b2Body* b = c->link_->b2body;
    Color color = kStatic;
    if (c->isTrigger_)
      color = kTrigger;
    else if (b->GetType() == b2_kinematicBody)
      color = kKinematic;
    else if (b->GetType() == b2_dynamicBody)
      color = b->IsAwake() ? kDynamic : kSleeping;
    // The plane has no height, so the outline is drawn at that of the collider's object.
    const float y = c->transform()->position().y;
    const b2Transform& xf = b->GetTransform();
    auto at = [&](b2Vec2 v) { return Vector3(v.x, y, v.y); };
    if (c->link_->local.kind == PlanarShape::Kind::Circle) {
      constexpr int kSegments = 16;
      const b2Vec2 wc = b2Mul(xf, b2Vec2(c->link_->local.cx, c->link_->local.cz));
      for (int i = 0; i < kSegments; ++i) {
        // 16 chords of 22.5 degrees; the last ends at a full turn and closes the circle.
        float a0 = 2.0f * b2_pi * static_cast<float>(i) / kSegments;
        float a1 = 2.0f * b2_pi * static_cast<float>(i + 1) / kSegments;
        b2Vec2 p0 = wc + c->link_->local.radius * b2Vec2(std::cos(a0), std::sin(a0));
        b2Vec2 p1 = wc + c->link_->local.radius * b2Vec2(std::cos(a1), std::sin(a1));
        out.push_back({at(p0), at(p1), color});
      }
    } else {
      const auto* poly = static_cast<const b2PolygonShape*>(c->link_->fixture->GetShape());
      for (int i = 0; i < poly->m_count; ++i) {
        b2Vec2 p0 = b2Mul(xf, poly->m_vertices[i]);
        b2Vec2 p1 = b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]);
        out.push_back({at(p0), at(p1), color});
      }
    }
  }
}

}  // namespace engine
