// Trigger and collision hooks. Box2D reports contacts as they begin and end inside the step; the
// world delivers them after the step, and at once when a collider leaves (disabled, destroyed),
// so that every enter is matched by exactly one exit while both colliders still exist.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool SamePair(Collider* a, Collider* b, Collider* x, Collider* y) { return (a == x && b == y) || (a == y && b == x); }

bool AnyComponentHas(const GameObject* go, uint32_t bit) {
  for (auto& c : go->components())
    if (const ComponentType* t = c->type(); t && t->Has(bit)) return true;
  return false;
}

}  // namespace

void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  dispatchIndex_ = 0;
  while (dispatchIndex_ < pending_.size()) {
    ContactEvent& ev = pending_[dispatchIndex_++];
    if (ev.cancelled) continue;
    if (ev.trigger) {
      if (ev.begin)
        triggerPairs_.push_back({ev.a, ev.b, false});
      else
        RemoveTriggerPair(ev.a, ev.b);
    }
    const Hook hook = ev.trigger ? (ev.begin ? Hook::TriggerEnter : Hook::TriggerExit)
                                 : (ev.begin ? Hook::CollisionEnter : Hook::CollisionExit);
    Collider* b = ev.b;
    Deliver(ev.a, b, hook);
    if (!ev.cancelled) Deliver(b, ev.a, hook);
  }
  pending_.clear();
  dispatchIndex_ = 0;
  dispatching_ = false;

  const size_t n = triggerPairs_.size();  // pairs added by the hooks below wait for the next step
  for (size_t i = 0; i < n; ++i) {
    if (triggerPairs_[i].dead) continue;
    Collider* a = triggerPairs_[i].a;
    Collider* b = triggerPairs_[i].b;
    // Most pairs (walkers in road areas) have no stay hook on either side: no hook, no delivery.
    if (!WantsStay(a) && !WantsStay(b)) continue;
    Deliver(a, b, Hook::TriggerStay);
    if (!triggerPairs_[i].dead) Deliver(b, a, Hook::TriggerStay);
  }
  triggerPairs_.erase(
      std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), [](const TriggerPair& p) { return p.dead; }),
      triggerPairs_.end());
}

void PhysicsWorld::RemoveTriggerPair(Collider* a, Collider* b) {
  for (auto& p : triggerPairs_)
    if (!p.dead && SamePair(p.a, p.b, a, b)) {
      p.dead = true;
      return;
    }
}

// Events of the last step not delivered yet that name a collider about to leave: a begin is
// dropped (its contact is about to end, and an enter never seen needs no exit); an end joins the
// exits the removal delivers, unless the removal is silent.
void PhysicsWorld::CancelPending(Collider* c, bool silent, std::vector<ContactEvent>& ends,
                                 std::vector<std::pair<Collider*, Collider*>>& cancelledBegins) {
  if (dispatching_ && dispatchIndex_ > 0) {
    ContactEvent& current = pending_[dispatchIndex_ - 1];
    if (current.a == c || current.b == c) current.cancelled = true;  // its exit comes from the removal
  }
  for (size_t i = dispatchIndex_; i < pending_.size(); ++i) {
    ContactEvent& ev = pending_[i];
    if (ev.cancelled || (ev.a != c && ev.b != c)) continue;
    ev.cancelled = true;
    if (ev.begin)
      cancelledBegins.emplace_back(ev.a, ev.b);
    else if (!silent)
      ends.push_back(ev);
  }
}

void PhysicsWorld::DeliverEnded(std::vector<ContactEvent>& ended,
                                const std::vector<std::pair<Collider*, Collider*>>& skip) {
  for (auto& ev : ended) {
    if (ev.begin) continue;
    bool neverEntered = false;
    for (auto& s : skip) neverEntered = neverEntered || SamePair(s.first, s.second, ev.a, ev.b);
    if (neverEntered) continue;
    if (ev.trigger) RemoveTriggerPair(ev.a, ev.b);
    const Hook hook = ev.trigger ? Hook::TriggerExit : Hook::CollisionExit;
    const Ref<Collider> a(ev.a), b(ev.b);
    Deliver(ev.a, ev.b, hook);
    if (a.get() == ev.a && b.get() == ev.b) Deliver(ev.b, ev.a, hook);
  }
}

bool PhysicsWorld::WantsStay(const Collider* c) const {
  if (AnyComponentHas(c->gameObject(), kHookTriggerStay)) return true;
  const Rigidbody* rb = c->link_ ? c->link_->body : nullptr;
  return rb && rb->gameObject() != c->gameObject() && AnyComponentHas(rb->gameObject(), kHookTriggerStay);
}

// Hooks go to the collider's object and, when the collider sits on a child, to its rigidbody's too.
void PhysicsWorld::Deliver(Collider* self, Collider* other, Hook hook) {
  const Ref<Collider> otherRef(other), selfRef(self);
  GameObject* go = self->gameObject();
  Rigidbody* rb = self->link_->body;
  GameObject* bodyObject = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
  const Ref<Rigidbody> bodyRef(bodyObject ? rb : nullptr);
  DeliverTo(self, other, hook, otherRef);
  if (bodyObject && selfRef.get() == self && bodyRef.get() == rb) DeliverTo(rb, other, hook, otherRef);
}

void PhysicsWorld::DeliverTo(Component* owner, Collider* other, Hook hook, const Ref<Collider>& otherRef) {
  const uint32_t bit = hook == Hook::TriggerStay   ? kHookTriggerStay
                       : hook <= Hook::TriggerExit ? kHookTrigger
                                                   : kHookCollision;
  GameObject* go = owner->gameObject();
  const size_t depth = static_cast<size_t>(hookDepth_);
  if (depth >= hookScratch_.size()) hookScratch_.resize(depth + 1);
  hookScratch_[depth].clear();
  for (auto& c : go->components()) {
    const ComponentType* t = c->type();
    if (t && t->Has(bit) && c->isActiveAndEnabled()) hookScratch_[depth].emplace_back(c.get());
  }
  if (hookScratch_[depth].empty()) return;
  ++hookDepth_;
  // Index access: a hook may nest a delivery, which may grow the scratch lists.
  for (size_t i = 0; i < hookScratch_[depth].size(); ++i) {
    Component* c = hookScratch_[depth][i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (otherRef.get() != other) break;
    switch (hook) {
      case Hook::TriggerEnter: c->OnTriggerEnter(other); break;
      case Hook::TriggerStay: c->OnTriggerStay(other); break;
      case Hook::TriggerExit: c->OnTriggerExit(other); break;
      case Hook::CollisionEnter: c->OnCollisionEnter(other); break;
      case Hook::CollisionExit: c->OnCollisionExit(other); break;
    }
  }
  --hookDepth_;
}

}  // namespace engine
