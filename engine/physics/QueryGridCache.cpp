#include "engine/physics/QueryGridCache.h"

#include <box2d/box2d.h>

#include "engine/physics/ColliderLink.h"

namespace engine {

void QueryGridCache::StaticChanged(const ColliderLink& l) {
  if (!l.ownsBody) return;
  staticsStale_ = true;
  movedStatics_.clear();
}

void QueryGridCache::StaticMoved(ColliderLink* l) {
  if (!l->ownsBody || staticsStale_) return;
  if (movedStatics_.size() < kMaxMovedStatics)
    movedStatics_.push_back(l);
  else
    StaticChanged(*l);
}

bool QueryGridCache::Ready(float radius, const Links& colliders) {
  if (radius > QueryGrid::kMaxRadius) return false;
  if (bodiesStale_) {
    if (builtSinceStep_) return false;  // colliders keep changing between steps: not worth a rebuild each
    Rebuild(colliders);
  }
  return true;
}

// The same numbers the tree path tests with: body transforms as of the last step (or of the
// collider's creation since), layers from the fixtures' filters.
void QueryGridCache::Rebuild(const Links& colliders) {
  Statics(colliders);
  Fill(colliders, false);
  bodies_.Build(shapes_);
  bodiesStale_ = false;
  builtSinceStep_ = true;
}

const QueryGrid& QueryGridCache::Statics(const Links& colliders) {
  PatchStatics();
  if (staticsStale_) {
    Fill(colliders, true);
    statics_.Build(shapes_);
  }
  staticsStale_ = false;
  return statics_;
}

const QueryGrid& QueryGridCache::Members(const Links& colliders) {
  if (bodiesStale_) Rebuild(colliders);
  return bodies_;
}

// Colliders that moved since the static grid was built, and nothing else changed: each is moved
// in place; one that cannot be has the whole static grid built again.
void QueryGridCache::PatchStatics() {
  if (!staticsStale_)
    for (const ColliderLink* l : movedStatics_)
      if (!l->fixture || !statics_.Move(ShapeOf(*l))) {
        staticsStale_ = true;
        break;
      }
  movedStatics_.clear();
}

void QueryGridCache::Fill(const Links& colliders, bool statics) {
  shapes_.clear();
  shapes_.reserve(colliders.size());
  for (const auto& l : colliders)
    if (l->fixture && l->ownsBody == statics) shapes_.push_back(ShapeOf(*l));
}

QueryGrid::Shape QueryGridCache::ShapeOf(const ColliderLink& l) {
  const b2Fixture* f = l.fixture;
  QueryGrid::Shape s;
  const b2Transform& xf = f->GetBody()->GetTransform();
  if (f->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    const b2Vec2 wc = b2Mul(xf, circle->m_p);
    s.x = wc.x;
    s.z = wc.y;
    s.hx = circle->m_radius;
  } else {
    const b2Vec2 wc = b2Mul(xf, b2Vec2(l.local.cx, l.local.cz));
    const b2Rot rot = b2Mul(xf.q, b2Rot(l.angle));
    s.x = wc.x;
    s.z = wc.y;
    s.hx = l.local.hx;
    s.hz = l.local.hz;
    s.c = rot.c;
    s.s = rot.s;
    s.box = true;
  }
  const int layer = f->GetFilterData().groupIndex;
  s.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
  s.trigger = f->IsSensor();
  s.member = !f->GetBody()->IsEnabled();
  s.id = l.collider->GetInstanceID();
  s.collider = l.collider;
  return s;
}

}  // namespace engine
