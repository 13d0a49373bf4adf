#include "engine/physics/CrowdSeparation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyLink.h"
#include "engine/physics/CollisionMatrix.h"

namespace engine {
namespace {

// A fixture's outline in world space, as QueryGrid files it. Every polygon of ours is a box.
QueryGrid::Shape WorldShape(const b2Fixture* f) {
  QueryGrid::Shape s;
  const b2Transform& xf = f->GetBody()->GetTransform();
  if (f->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    const b2Vec2 c = b2Mul(xf, circle->m_p);
    s.x = c.x, s.z = c.y, s.hx = circle->m_radius;
    return s;
  }
  const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
  const b2Vec2 c = b2Mul(xf, poly->m_centroid);
  const b2Vec2 axis = b2Mul(xf.q, poly->m_normals[1]);  // SetAsBox's +x face
  s.x = c.x, s.z = c.y;
  s.hx = b2Dot(poly->m_vertices[1] - poly->m_centroid, poly->m_normals[1]);
  s.hz = b2Dot(poly->m_vertices[2] - poly->m_centroid, poly->m_normals[2]);
  s.c = axis.x, s.s = axis.y;
  s.box = true;
  return s;
}

// Normal (from the circle to the shape) and gap between a circle and a shape; the gap is negative
// while they overlap.
void Contact(float x, float z, float r, const QueryGrid::Shape& s, float& nx, float& nz, float& gap) {
  if (!s.box) {
    const float ox = s.x - x, oz = s.z - z, d = std::sqrt(ox * ox + oz * oz);
    nx = 1.0f, nz = 0.0f;
    if (d > 1e-6f) nx = ox / d, nz = oz / d;
    gap = d - r - s.hx;
    return;
  }
  const float dx = x - s.x, dz = z - s.z;
  const float lx = s.c * dx + s.s * dz, lz = -s.s * dx + s.c * dz;  // in the box's frame
  float ln_x, ln_z;
  if (std::fabs(lx) > s.hx || std::fabs(lz) > s.hz) {
    const float qx = std::clamp(lx, -s.hx, s.hx) - lx, qz = std::clamp(lz, -s.hz, s.hz) - lz;
    const float d = std::sqrt(qx * qx + qz * qz);
    ln_x = qx / d, ln_z = qz / d;
    gap = d - r;
  } else {
    // Inside: out through the nearest face.
    const float px = s.hx - std::fabs(lx), pz = s.hz - std::fabs(lz);
    if (px < pz)
      ln_x = lx < 0.0f ? 1.0f : -1.0f, ln_z = 0.0f, gap = -(px + r);
    else
      ln_x = 0.0f, ln_z = lz < 0.0f ? 1.0f : -1.0f, gap = -(pz + r);
  }
  nx = s.c * ln_x - s.s * ln_z;
  nz = s.s * ln_x + s.c * ln_z;
}

}  // namespace

bool CrowdSeparation::IsMember(const BodyLink& l, const CollisionMatrix& matrix) {
  if (!l.rigidbody || l.character || !l.body) return false;
  const b2Body* b = l.body;
  if (b->GetType() != b2_dynamicBody) return false;
  const b2Fixture* f = b->GetFixtureList();
  if (!f || f->GetNext() || f->IsSensor() || f->GetType() != b2Shape::e_circle) return false;
  return matrix.SeparatesItself(f->GetFilterData().groupIndex);
}

void CrowdSeparation::BeforeStep(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix,
                                 const QueryGrid* statics, float dt) {
  ownPath_ = statics != nullptr;
  for (int a = 0; a < 32; ++a) {
    collides_[a] = 0;
    for (int b = 0; b < 32; ++b)
      if (ownPath_ ? !matrix.Ignores(a, b) : a == b) collides_[a] |= 1u << b;
  }
  Gather(links, matrix, ownPath_, dt);
  pairs_.clear();
  others_.clear();
  if (memberCount_ < (ownPath_ ? 1u : 2u)) {
    members_.clear();
    kept_.clear();
    keptCount_ = 0;
    return;
  }
  FileMembers();
  FindMemberPairs();
  if (ownPath_) {
    GatherOthers(links);
    FindOtherPairs();
    FindStaticPairs(*statics);
  }
  WarmStart();
  Solve(dt);
  Keep();
}

uint32_t CrowdSeparation::Slot(const void* a, const void* b) {
  const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a)) * 0x9E3779B97F4A7C15ull ^
                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<uint32_t>(h >> 32);
}

// Pairs that touched last step start from last step's impulse, applied to both sides now.
void CrowdSeparation::WarmStart() {
  if (keptCount_ == 0) return;
  for (Pair& p : pairs_) {
    Member& a = members_[p.a];
    Member& b = members_[p.b];
    uint32_t k = Slot(a.body, p.key) & keptMask_;
    while (kept_[k].a && (kept_[k].a != a.body || kept_[k].b != p.key)) k = (k + 1) & keptMask_;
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
    const void* a = members_[p.a].body;
    uint32_t k = Slot(a, p.key) & keptMask_;
    while (kept_[k].a) k = (k + 1) & keptMask_;
    kept_[k] = {a, p.key, p.impulse};
  }
}

int32_t CrowdSeparation::CellOf(float v) const { return static_cast<int32_t>(std::floor(v / cell_)); }

void CrowdSeparation::Gather(const std::vector<BodyLink*>& links, const CollisionMatrix& matrix, bool ownPath,
                             float dt) {
  members_.clear();
  largest_ = 0.0f;
  for (BodyLink* l : links) {
    if (ownPath ? !l->ownPath : !IsMember(*l, matrix)) continue;
    b2Body* b = l->body;
    const b2Fixture* f = b->GetFixtureList();
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    const b2Vec2 c = b2Mul(b->GetTransform(), circle->m_p);
    b2Vec2 v = b->GetLinearVelocity();
    const float mass = b->GetMass(), invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    if (ownPath && b->IsAwake()) {
      // What Box2D's step does first to the bodies it moves: forces, then damping.
      v += dt * invMass * b2Vec2(l->forceX, l->forceZ);
      v *= 1.0f / (1.0f + dt * b->GetLinearDamping());
    }
    l->forceX = l->forceZ = 0.0f;
    members_.push_back({b, c.x, c.y, v.x, v.y, circle->m_radius, invMass, 0.0f, 0.0f, 0, 0,
                        f->GetFilterData().groupIndex, f->GetFriction()});
    largest_ = std::max(largest_, circle->m_radius);
  }
  memberCount_ = members_.size();
  // Cells as wide as the reach of a pair: members held together are in the same or a neighbouring cell.
  cell_ = std::max(2.0f * largest_ + kSpeculative, 0.05f);
  for (Member& m : members_) m.cx = CellOf(m.x), m.cz = CellOf(m.z);
}

// The Box2D bodies whose solid shapes members may touch (pedestrians, leaders, police, cars),
// each once in members_ (static and kinematic ones with no mass), and their shapes.
void CrowdSeparation::GatherOthers(const std::vector<BodyLink*>& links) {
  uint32_t reach = 0;
  for (size_t i = 0; i < memberCount_; ++i) reach |= collides_[members_[i].layer];
  for (const BodyLink* l : links) {
    if (l->ownPath) continue;
    b2Body* b = l->body;
    uint32_t index = UINT32_MAX;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const int layer = f->GetFilterData().groupIndex;
      if (f->IsSensor() || layer < 0 || layer > 31 || !(reach & (1u << layer))) continue;
      if (index == UINT32_MAX) {
        index = static_cast<uint32_t>(members_.size());
        const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        const float mass = b->GetMass();
        const float invMass = b->GetType() == b2_dynamicBody && mass > 0.0f ? 1.0f / mass : 0.0f;
        members_.push_back({b, p.x, p.y, v.x, v.y, 0.0f, invMass, 0.0f, 0.0f, 0, 0, layer, 0.0f});
      }
      QueryGrid::Shape s = WorldShape(f);
      s.collider = reinterpret_cast<Collider*>(f->GetUserData().pointer);
      others_.push_back({s, index, layer, f->GetFriction()});
    }
  }
  members_.push_back({nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // stands for every static shape
}

uint32_t CrowdSeparation::Bucket(int layer, int32_t cx, int32_t cz) const {
  const uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u ^
                     static_cast<uint32_t>(layer) * 0xC2B2AE3Du;
  return (h ^ (h >> 15)) & bucketMask_;
}

// Members filed by bucket (counting sort, so the order is the members' own). Without the own path a
// bucket holds one layer's members only, as only those pair here.
void CrowdSeparation::FileMembers() {
  const auto key = [&](const Member& m) { return ownPath_ ? 0 : m.layer; };
  uint32_t buckets = 1;
  while (buckets < 2 * memberCount_) buckets <<= 1;
  bucketMask_ = buckets - 1;
  start_.assign(buckets + 1, 0);
  for (size_t i = 0; i < memberCount_; ++i) ++start_[Bucket(key(members_[i]), members_[i].cx, members_[i].cz) + 1];
  for (uint32_t k = 0; k < buckets; ++k) start_[k + 1] += start_[k];
  order_.resize(memberCount_);
  std::vector<uint32_t>& fill = scratch_;
  fill.assign(start_.begin(), start_.end() - 1);
  for (uint32_t i = 0; i < memberCount_; ++i)
    order_[fill[Bucket(key(members_[i]), members_[i].cx, members_[i].cz)]++] = i;
}

// Each member looks at the nine cells around it for later members it touches.
void CrowdSeparation::FindMemberPairs() {
  for (uint32_t i = 0; i < memberCount_; ++i) {
    const Member& a = members_[i];
    const uint32_t partners = collides_[a.layer];
    for (int32_t dz = -1; dz <= 1; ++dz)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t cx = a.cx + dx, cz = a.cz + dz;
        const uint32_t k = Bucket(ownPath_ ? 0 : a.layer, cx, cz);
        for (uint32_t e = start_[k]; e < start_[k + 1]; ++e) {
          const uint32_t j = order_[e];
          if (j <= i) continue;
          const Member& b = members_[j];
          if (b.cx != cx || b.cz != cz || !((partners >> b.layer) & 1u)) continue;
          const float ox = b.x - a.x, oz = b.z - a.z, reach = a.radius + b.radius + kSpeculative;
          const float d2 = ox * ox + oz * oz;
          if (d2 >= reach * reach) continue;
          const float w = a.invMass + b.invMass;
          if (w <= 0.0f) continue;
          float nx = 1.0f, nz = 0.0f;
          const float d = std::sqrt(d2);
          if (d > 1e-6f) nx = ox / d, nz = oz / d;
          const float friction = a.layer == b.layer ? 0.0f : b2MixFriction(a.friction, b.friction);
          pairs_.push_back({i, j, b.body, nx, nz, d - a.radius - b.radius, 1.0f / w, 0.0f, friction, 0.0f});
        }
      }
  }
}

// Each Box2D shape near members looks at the cells it may reach.
void CrowdSeparation::FindOtherPairs() {
  for (const Other& o : others_) {
    const QueryGrid::Shape& s = o.shape;
    const float bound = s.box ? std::sqrt(s.hx * s.hx + s.hz * s.hz) : s.hx;
    const float reach = bound + largest_ + kSpeculative;
    const int32_t x0 = CellOf(s.x - reach), x1 = CellOf(s.x + reach), z0 = CellOf(s.z - reach),
                  z1 = CellOf(s.z + reach);
    const uint32_t bit = 1u << o.layer;
    for (int32_t cz = z0; cz <= z1; ++cz)
      for (int32_t cx = x0; cx <= x1; ++cx) {
        const uint32_t k = Bucket(0, cx, cz);
        for (uint32_t e = start_[k]; e < start_[k + 1]; ++e) {
          const uint32_t i = order_[e];
          const Member& m = members_[i];
          if (m.cx != cx || m.cz != cz || !(collides_[m.layer] & bit)) continue;
          AddPair(i, o.body, s.collider, s, b2MixFriction(m.friction, o.friction));
        }
      }
  }
}

// Buildings, walls and the shore, from the grid of static colliders.
void CrowdSeparation::FindStaticPairs(const QueryGrid& statics) {
  const uint32_t fixed = static_cast<uint32_t>(members_.size() - 1);
  for (uint32_t i = 0; i < memberCount_; ++i) {
    const Member& m = members_[i];
    const float reach = m.radius + kSpeculative;
    statics.Visit(m.x - reach, m.z - reach, m.x + reach, m.z + reach, collides_[m.layer], true, false,
                  [&](const QueryGrid::Shape& s) { AddPair(i, fixed, s.collider, s, 0.0f); });  // statics have none
  }
}

void CrowdSeparation::AddPair(uint32_t a, uint32_t b, const void* key, const QueryGrid::Shape& s, float friction) {
  const Member& m = members_[a];
  float nx, nz, gap;
  Contact(m.x, m.z, m.radius, s, nx, nz, gap);
  if (gap >= kSpeculative) return;
  const float w = m.invMass + members_[b].invMass;
  if (w <= 0.0f) return;
  pairs_.push_back({a, b, key, nx, nz, gap, 1.0f / w, 0.0f, friction, 0.0f});
}

void CrowdSeparation::Solve(float dt) {
  // Sequential impulses on the normal, accumulated and kept non-negative, as Box2D's solver does;
  // a pair apart may close its gap over the step and no more.
  const float perSecond = 1.0f / dt;
  const auto solve = [&](Pair& p) {
    Member& a = members_[p.a];
    Member& b = members_[p.b];
    if (p.friction > 0.0f) {
      // Friction first, bounded by the normal impulse so far, as Box2D orders them.
      const float tx = -p.nz, tz = p.nx;
      const float vt = (b.vx - a.vx) * tx + (b.vz - a.vz) * tz;
      const float limit = p.friction * p.impulse;
      const float total = std::clamp(p.tangentImpulse - vt * p.normalMass, -limit, limit);
      const float change = total - p.tangentImpulse;
      p.tangentImpulse = total;
      a.vx -= tx * change * a.invMass, a.vz -= tz * change * a.invMass;
      b.vx += tx * change * b.invMass, b.vz += tz * change * b.invMass;
    }
    const float vn = (b.vx - a.vx) * p.nx + (b.vz - a.vz) * p.nz + std::max(p.gap, 0.0f) * perSecond;
    const float total = std::max(p.impulse - vn * p.normalMass, 0.0f);
    const float di = total - p.impulse;
    p.impulse = total;
    a.vx -= p.nx * di * a.invMass, a.vz -= p.nz * di * a.invMass;
    b.vx += p.nx * di * b.invMass, b.vz += p.nz * di * b.invMass;
  };
  // Each crowd first, then everything else with the crowds' velocities as they come out, as
  // Box2D's step once followed this pass: a crowd pressing on its leader or on a pedestrian
  // touches it through the members in contact only, not through the whole crowd behind them.
  const auto crowds =
      ownPath_ ? std::stable_partition(
                     pairs_.begin(), pairs_.end(),
                     [&](const Pair& p) { return p.b < memberCount_ && members_[p.a].layer == members_[p.b].layer; })
               : pairs_.end();
  for (int it = 0; it < kIterations; ++it)
    for (auto p = pairs_.begin(); p != crowds; ++p) solve(*p);
  for (int it = 0; it < kContactIterations; ++it)
    for (auto p = crowds; p != pairs_.end(); ++p) solve(*p);
  // The push moves overlapping pairs apart by a share of their overlap over this step.
  for (const Pair& p : pairs_) {
    Member& a = members_[p.a];
    Member& b = members_[p.b];
    const float overlap = -p.gap;
    const float push = std::min(kPushShare * std::max(overlap - kSlop, 0.0f), kMaxPush) * perSecond * p.normalMass;
    a.pushX -= p.nx * push * a.invMass, a.pushZ -= p.nz * push * a.invMass;
    b.pushX += p.nx * push * b.invMass, b.pushZ += p.nz * push * b.invMass;
  }
  for (Member& m : members_) {
    if (!m.body || m.invMass == 0.0f) continue;
    const b2Vec2 now = m.body->GetLinearVelocity();
    const b2Vec2 want(m.vx + m.pushX, m.vz + m.pushZ);
    if (want.x != now.x || want.y != now.y) m.body->SetLinearVelocity(want);
  }
}

void CrowdSeparation::AfterStep(float dt) {
  if (ownPath_ && !members_.empty())
    for (size_t i = 0; i < memberCount_; ++i) {
      // Box2D's integration of the bodies it no longer moves.
      b2Body* b = members_[i].body;
      if (!b->IsAwake()) continue;
      b2Vec2 v = b->GetLinearVelocity();
      b2Vec2 move = dt * v;
      if (move.LengthSquared() > kMaxTranslation * kMaxTranslation) {
        v *= kMaxTranslation / move.Length();
        move = dt * v;
        b->SetLinearVelocity(v);
      }
      float angle = b->GetAngle();
      if (!b->IsFixedRotation()) {
        const float w = b->GetAngularVelocity() / (1.0f + dt * b->GetAngularDamping());
        b->SetAngularVelocity(w);
        angle += dt * w;
      }
      b->SetTransform(b->GetPosition() + move, angle);
    }
  for (const Member& m : members_) {
    if (!m.body || (m.pushX == 0.0f && m.pushZ == 0.0f)) continue;
    const b2Vec2 v = m.body->GetLinearVelocity();
    m.body->SetLinearVelocity(b2Vec2(v.x - m.pushX, v.y - m.pushZ));
  }
  members_.clear();
  others_.clear();
}

}  // namespace engine
