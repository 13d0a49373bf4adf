#include "engine/physics/CrowdSeparation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyLink.h"
#include "engine/physics/CollisionMatrix.h"

namespace engine {

void CrowdSeparation::BeforeStep(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix, float dt) {
  Gather(links, matrix);
  memberCount_ = members_.size();
  pairs_.clear();
  if (members_.size() < 2) {
    members_.clear();
    kept_.clear();
    keptCount_ = 0;
    return;
  }
  FindPairs();
  WarmStart();
  Solve(dt);
  Keep();
}

uint32_t CrowdSeparation::Slot(const b2Body* a, const b2Body* b) {
  const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a)) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<uint32_t>(h >> 32);
}

// Pairs that touched last step start from last step's impulse, applied to both members now.
void CrowdSeparation::WarmStart() {
  if (keptCount_ == 0) return;
  for (Pair& p : pairs_) {
    Member& a = members_[p.a];
    Member& b = members_[p.b];
    uint32_t k = Slot(a.body, b.body) & keptMask_;
    while (kept_[k].a && (kept_[k].a != a.body || kept_[k].b != b.body)) k = (k + 1) & keptMask_;
    if (!kept_[k].a) continue;
    p.impulse = kept_[k].impulse;
    a.vx -= p.nx * p.impulse * a.invMass, a.vz -= p.nz * p.impulse * a.invMass;
    b.vx += p.nx * p.impulse * b.invMass, b.vz += p.nz * p.impulse * b.invMass;
  }
}

void CrowdSeparation::Keep() {
  keptCount_ = 0;
  for (const Pair& p : pairs_) keptCount_ += p.impulse > 0.0f;
  uint32_t slots = 16;
  while (slots < 2 * keptCount_) slots <<= 1;
  keptMask_ = slots - 1;
  kept_.assign(slots, Kept{});
  for (const Pair& p : pairs_) {
    if (p.impulse <= 0.0f) continue;
    const b2Body* a = members_[p.a].body;
    const b2Body* b = members_[p.b].body;
    uint32_t k = Slot(a, b) & keptMask_;
    while (kept_[k].a) k = (k + 1) & keptMask_;
    kept_[k] = {a, b, p.impulse};
  }
}

// A member is a moving body with one solid circle on a layer that separates itself; anything
// else (characters, kinematic bodies, several shapes) stays with Box2D alone.
void CrowdSeparation::Gather(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix) {
  members_.clear();
  float largest = 0.0f;
  for (const BodyLink* l : links) {
    if (!l->rigidbody || l->character) continue;
    b2Body* b = l->body;
    if (b->GetType() != b2_dynamicBody) continue;
    const b2Fixture* f = b->GetFixtureList();
    if (!f || f->GetNext() || f->IsSensor() || f->GetType() != b2Shape::e_circle) continue;
    const int layer = f->GetFilterData().groupIndex;
    if (!matrix.SeparatesItself(layer)) continue;
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    const b2Vec2 c = b2Mul(b->GetTransform(), circle->m_p);
    const b2Vec2 v = b->GetLinearVelocity();
    const float mass = b->GetMass();
    members_.push_back(
        {b, c.x, c.y, v.x, v.y, circle->m_radius, mass > 0.0f ? 1.0f / mass : 0.0f, 0.0f, 0.0f, 0, 0, layer});
    largest = std::max(largest, circle->m_radius);
  }
  // Cells as wide as the reach of a pair: members held together are in the same or a neighbouring cell.
  cell_ = std::max(2.0f * largest + kSpeculative, 0.05f);
  for (Member& m : members_) {
    m.cx = static_cast<int32_t>(std::floor(m.x / cell_));
    m.cz = static_cast<int32_t>(std::floor(m.z / cell_));
  }
}

uint32_t CrowdSeparation::Bucket(int layer, int32_t cx, int32_t cz) const {
  const uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u ^
                     static_cast<uint32_t>(layer) * 0xC2B2AE3Du;
  return (h ^ (h >> 15)) & bucketMask_;
}

// Members filed by bucket (counting sort, so the order is the members' own), then each member
// looks at the nine cells around it for later members of its layer that it touches.
void CrowdSeparation::FindPairs() {
  uint32_t buckets = 1;
  while (buckets < 2 * members_.size()) buckets <<= 1;
  bucketMask_ = buckets - 1;
  start_.assign(buckets + 1, 0);
  for (const Member& m : members_) ++start_[Bucket(m.layer, m.cx, m.cz) + 1];
  for (uint32_t k = 0; k < buckets; ++k) start_[k + 1] += start_[k];
  order_.resize(members_.size());
  std::vector<uint32_t>& fill = scratch_;
  fill.assign(start_.begin(), start_.end() - 1);
  for (uint32_t i = 0; i < members_.size(); ++i)
    order_[fill[Bucket(members_[i].layer, members_[i].cx, members_[i].cz)]++] = i;

  for (uint32_t i = 0; i < members_.size(); ++i) {
    const Member& a = members_[i];
    for (int32_t dz = -1; dz <= 1; ++dz)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t cx = a.cx + dx, cz = a.cz + dz;
        const uint32_t k = Bucket(a.layer, cx, cz);
        for (uint32_t e = start_[k]; e < start_[k + 1]; ++e) {
          const uint32_t j = order_[e];
          if (j <= i) continue;
          const Member& b = members_[j];
          if (b.cx != cx || b.cz != cz || b.layer != a.layer) continue;
          const float ox = b.x - a.x, oz = b.z - a.z, reach = a.radius + b.radius + kSpeculative;
          const float d2 = ox * ox + oz * oz;
          if (d2 >= reach * reach) continue;
          const float w = a.invMass + b.invMass;
          if (w <= 0.0f) continue;
          float nx = 1.0f, nz = 0.0f;
          const float d = std::sqrt(d2);
          if (d > 1e-6f) nx = ox / d, nz = oz / d;
          pairs_.push_back({i, j, nx, nz, d - a.radius - b.radius, 1.0f / w, 0.0f});
        }
      }
  }
}

void CrowdSeparation::Solve(float dt) {
  // Sequential impulses on the normal, accumulated and kept non-negative, as Box2D's solver does;
  // a pair apart may close its gap over the step and no more.
  const float perSecond = 1.0f / dt;
  for (int it = 0; it < kIterations; ++it)
    for (Pair& p : pairs_) {
      Member& a = members_[p.a];
      Member& b = members_[p.b];
      const float vn = (b.vx - a.vx) * p.nx + (b.vz - a.vz) * p.nz + std::max(p.gap, 0.0f) * perSecond;
      const float total = std::max(p.impulse - vn * p.normalMass, 0.0f);
      const float di = total - p.impulse;
      p.impulse = total;
      a.vx -= p.nx * di * a.invMass, a.vz -= p.nz * di * a.invMass;
      b.vx += p.nx * di * b.invMass, b.vz += p.nz * di * b.invMass;
    }
  // The push moves overlapping members apart by a share of their overlap over this step.
  for (const Pair& p : pairs_) {
    Member& a = members_[p.a];
    Member& b = members_[p.b];
    const float overlap = -p.gap;
    const float push = std::min(kPushShare * std::max(overlap - kSlop, 0.0f), kMaxPush) * perSecond * p.normalMass;
    a.pushX -= p.nx * push * a.invMass, a.pushZ -= p.nz * push * a.invMass;
    b.pushX += p.nx * push * b.invMass, b.pushZ += p.nz * push * b.invMass;
  }
  for (Member& m : members_) {
    const b2Vec2 now = m.body->GetLinearVelocity();
    const b2Vec2 want(m.vx + m.pushX, m.vz + m.pushZ);
    if (want.x != now.x || want.y != now.y) m.body->SetLinearVelocity(want);
  }
}

void CrowdSeparation::AfterStep() {
  for (const Member& m : members_) {
    if (m.pushX == 0.0f && m.pushZ == 0.0f) continue;
    const b2Vec2 v = m.body->GetLinearVelocity();
    m.body->SetLinearVelocity(b2Vec2(v.x - m.pushX, v.y - m.pushZ));
  }
  members_.clear();
}

}  // namespace engine
