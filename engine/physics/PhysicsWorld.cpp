/*
 * Owns the Box2D world and keeps it and the transforms in agreement. Step pushes changed
 * transforms and requested moves into the bodies, syncs the colliders, advances Box2D, writes the
 * results back and only then dispatches hooks. Contact callbacks just queue events; sink_ decides
 * whether they wait for Dispatch, go out with a removal or are dropped. Rigidbodies and characters
 * have a BodyLink in links_, colliders a ColliderLink in colliders_, both removed by swapping with
 * the last. Hooks run game code that may remove anything, so code that goes on after a delivery
 * has to check again what it uses.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderLink.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PlaneMath.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Pedestrians shoving each other should slide, not stick; buildings and walls have no friction at
// all so that whatever runs along them keeps its speed.
constexpr float kBodyFriction = 0.1f;
constexpr float kStaticFriction = 0.0f;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Our filter ignores Box2D's category bits (16 are too few for 32 layers); the fixture's group
// index carries the layer instead, so that the filter reads nothing outside the fixture.
int FixtureLayer(const b2Fixture* f) { return f->GetFilterData().groupIndex; }

void WarnPosition(const Component* c, const Vector3& p) {
  Log::WarningOnce(
      "physics:pos:" + std::to_string(c->GetInstanceID()),
      fmt::format("{} on '{}': position ({}, {}, {}) is not finite or too far away; the physics keeps "
                  "its last place",
                  c->type() ? c->type()->name : "physics component", c->gameObject()->name(), p.x, p.y, p.z));
}

}  // namespace

// ---------------------------------------------------------------- Box2D callbacks

struct PhysicsWorld::Contacts final : b2ContactListener, b2ContactFilter {
  explicit Contacts(PhysicsWorld& w) : world(w) {}
  PhysicsWorld& world;

  // Asked before a contact is made, for sensors too, so an ignored layer pair gets no trigger
  // events either.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world.matrix_.Collides(FixtureLayer(a), FixtureLayer(b));
  }
  void BeginContact(b2Contact* c) override { world.OnContact(c->GetFixtureA(), c->GetFixtureB(), true); }
  void EndContact(b2Contact* c) override { world.OnContact(c->GetFixtureA(), c->GetFixtureB(), false); }
};

// Runs inside Box2D calls, where the world must not be changed, so it only records the event. A
// pair counts as a trigger when either fixture is a sensor.
void PhysicsWorld::OnContact(b2Fixture* fa, b2Fixture* fb, bool begin) {
  if (sink_ == ContactSink::Nowhere) return;
  ContactEvent ev{ColliderOf(fa), ColliderOf(fb), begin, fa->IsSensor() || fb->IsSensor(), false};
  if (sink_ == ContactSink::Removal)
    endedNow_.push_back(ev);
  else
    pending_.push_back(ev);
}

PhysicsWorld::ScopedContactSink::ScopedContactSink(PhysicsWorld& world, ContactSink sink)
    : world_(world), previous_(world.sink_) {
  // Inside a teardown nothing is reported, whatever is removed in it.
  if (previous_ != ContactSink::Nowhere) world_.sink_ = sink;
}

PhysicsWorld::ScopedContactSink::~ScopedContactSink() { world_.sink_ = previous_; }

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), contacts_(std::make_unique<Contacts>(*this)) {
  NewBox2DWorld();
  matrix_.LoadFromConfig();
  pending_.reserve(1024);
  candidates_.reserve(256);
  hookScratch_.resize(8);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (never with an engine, which frees objects first) forget it.
  for (auto& l : colliders_) l->collider->link_ = nullptr;
  for (BodyLink* l : links_) {
    // The b2Body dies with world_ below, and a null body is how the other methods see that a
    // rigidbody is in no world.
    l->body = nullptr;
    l->index = -1;
    if (l->rigidbody) l->rigidbody->world_ = nullptr;
  }
  sink_ = ContactSink::Nowhere;
  world_.reset();
  if (current_ == this) current_ = nullptr;
}

// Sets the listener and filter again, as a new b2World starts without them. Gravity is zero
// because the plane lies flat.
void PhysicsWorld::NewBox2DWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  world_->SetContactListener(contacts_.get());
  world_->SetContactFilter(contacts_.get());
  worldUsed_ = false;
}

// Box2D hands out proxy ids from a free list, and contacts begin in proxy order: a world emptied by a
// scene reload would order the next scene's contacts (and so its hooks) unlike a new process.
b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) {
  if (worldUsed_ && world_->GetBodyCount() == 0) NewBox2DWorld();
  worldUsed_ = true;
  return world_->CreateBody(&def);
}

PhysicsWorld* PhysicsWorld::Install(Engine& engine) {
  RegisterPhysicsComponents();
  // A second call on the same engine stops here, so Step is not registered twice and does not run
  // twice a tick.
  if (auto* existing = engine.GetModule<PhysicsWorld>()) return existing;
  auto* w = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
  engine.AddStep(FrameStep::PhysicsStep, [w] { w->Step(Time::fixedDeltaTime); });
  current_ = w;
  Commands::Register("crowdpath", "Crowd members out of Box2D (on) or in it (off), from the next step",
                     [](bool on) -> std::string {
                       PhysicsWorld* world = Get();
                       if (!world) return "crowdpath: no physics world";
                       world->settings.crowdOwnPath = on;
                       return std::string("crowdpath: ") + (on ? "on" : "off");
                     });
  return w;
}

PhysicsWorld* PhysicsWorld::Get() {
  Engine* e = Engine::Get();
  // The cached world counts only while its engine is the current one; a null result is looked up
  // again on every call.
  if (current_ && e && &current_->engine_ == e) return current_;
  current_ = e ? e->GetModule<PhysicsWorld>() : nullptr;
  return current_;
}

void PhysicsWorld::SetIgnoreLayerCollision(int a, int b, bool ignore) {
  matrix_.SetIgnore(a, b, ignore);
  // Contacts that already exist are checked against the new rule at the start of the next step, by
  // ApplyLayerRules.
  matrixChanged_ = true;
}

void PhysicsWorld::SetLayerSeparatesItself(int layer, bool on) {
  matrix_.SetSeparatesItself(layer, on);
  matrixChanged_ = true;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is turned away too; a dt of 0 would make 1 / dt infinite
  // below.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  // Keeps queries off the grid and blocks its rebuild until bodies and transforms agree again.
  stepping_ = true;
  PushTransforms(dt);
  world_->SetContinuousPhysics(settings.continuousCollision);
  // PushTransforms has settled which links are on their own path, so the separation must come
  // after it; the static grid is passed only when that path is on.
  separation_.BeforeStep(links_, matrix_, settings.crowdOwnPath ? &grids_.Statics(colliders_) : nullptr, dt);
  world_->Step(dt, std::max(1, settings.velocityIterations), std::max(1, settings.positionIterations));
  separation_.AfterStep(dt);
  WriteBack(dt);
  stepping_ = false;
  grids_.Stepped();
  // Last, with the transforms written and stepping_ cleared, so hooks see the finished step and
  // may add or remove colliders.
  Dispatch();
}

PhysicsStepStats PhysicsWorld::LastStepStats() const {
  PhysicsStepStats s;
  s.contacts = world_->GetContactCount();
  for (const b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) s.touching += c->IsTouching();
  s.proxies = world_->GetProxyCount();
  s.placed = placedThisStep_;
  s.members = static_cast<int>(separation_.memberCount());
  s.memberPairs = static_cast<int>(separation_.pairCount());
  s.triggerPairs = static_cast<int>(triggerPairs_.size());
  const b2Profile& p = world_->GetProfile();
  s.collideMs = p.collide;
  s.solveMs = p.solve;
  s.solveInitMs = p.solveInit;
  s.solveVelocityMs = p.solveVelocity;
  s.solvePositionMs = p.solvePosition;
  s.broadphaseMs = p.broadphase;
  return s;
}

void PhysicsWorld::PushTransforms(float dt) {
  if (matrixChanged_) ApplyLayerRules();
  placedThisStep_ = 0;
  for (BodyLink* l : links_) {
    b2Body* b = l->body;
    Transform* t = l->transform;
    if (l->rigidbody && l->rigidbody->settingsDirty_) l->rigidbody->ApplySettings();
    // WriteBack stores the version after its own writes, so a difference here means other code
    // moved the transform since.
    if (t->version() != l->version) {
      Vector3 p = t->position();
      if (plane::Usable(p)) {
        Quaternion q = t->rotation();
        float angle = plane::BodyAngle(q);
        ++placedThisStep_;
        b->SetTransform(b2Vec2(p.x, p.z), angle);
        b->SetAwake(true);
        l->height = p.y;
        // Setting the last position along with the body keeps WriteBack from reading the teleport
        // as movement and velocity.
        l->lastX = p.x;
        l->lastZ = p.z;
        l->rotation = q;
        l->angle = angle;
      } else {
        WarnPosition(l->owner, p);
      }
      // Taken even when the position was refused, so the same bad value is not tested again each
      // step.
      l->version = t->version();
      MarkScaleChanges(l);
    }
    if (l->move == BodyLink::Move::Delta) {
      // At most the character's radius per step: nothing can be jumped over.
      b2Vec2 step(l->moveX, l->moveZ);
      const float len = step.Length(), limit = l->maxStep;
      if (len > limit) step *= limit / len;
      // With maxStep 0.27, dt 0.02 and a requested 0.5 m, the step shrinks to 0.27 m and the
      // velocity is 13.5 m/s.
      b->SetLinearVelocity((1.0f / dt) * step);
    } else if (l->move == BodyLink::Move::Target) {
      // A kinematic body gets the velocity that covers the distance in one step, so it pushes what
      // it meets: 0.1 m in 0.02 s is 5 m/s. Any other body is placed at once; lastX and lastZ keep
      // the old place, so WriteBack still carries the jump to the transform.
      if (b->GetType() == b2_kinematicBody) {
        b2Vec2 from = b->GetPosition();
        b->SetLinearVelocity(b2Vec2((l->moveX - from.x) / dt, (l->moveZ - from.y) / dt));
      } else {
        b->SetTransform(b2Vec2(l->moveX, l->moveZ), b->GetAngle());
        b->SetAwake(true);
        l->move = BodyLink::Move::None;
      }
    }
  }
  // By index, because a rebuild in SyncCollider runs exit hooks, which may add or remove colliders
  // and move the vector's storage.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]->collider);
  UpdateOwnPath();
}

// Disabling a body takes its proxies out of the broad phase and ends its contacts (their exits
// are delivered after this step); enabling it again finds its contacts at the step's start.
void PhysicsWorld::UpdateOwnPath() {
  // With the setting off the loop still runs until the last member is back in Box2D.
  if (!settings.crowdOwnPath && ownPathCount_ == 0) return;
  for (BodyLink* l : links_) {
    const bool want = settings.crowdOwnPath && CrowdSeparation::IsMember(*l, matrix_);
    if (want == l->ownPath) continue;
    l->ownPath = want;
    ownPathCount_ += want ? 1 : -1;
    l->body->SetEnabled(!want);
    // Force waiting on the link is handed to the body when it returns, then cleared so it is not
    // applied twice.
    if (!want && (l->forceX != 0.0f || l->forceZ != 0.0f)) {
      l->body->ApplyForceToCenter(b2Vec2(l->forceX, l->forceZ), true);
      l->forceX = l->forceZ = 0.0f;
    }
    grids_.BodyPlaced();
  }
}

void PhysicsWorld::SyncCollider(Collider* c) {
  GameObject* go = c->gameObject();
  if (go->layer != c->link_->layer) {
    c->link_->layer = std::clamp(go->layer, 0, 31);
    grids_.StaticChanged(*c->link_);
    if (c->link_->fixture) {
      SetFixtureLayer(c->link_->fixture, c->link_->layer);
      RefreshProxies(c);
    }
  }
  // Colliders on a body's own object follow the body; their scale is checked when game code moves
  // it, so the common case (a pedestrian) never touches its transform here.
  if (c->link_->b2body && !c->link_->ownsBody && !c->link_->onChild && !c->link_->shapeDirty) return;
  Transform* t = go->transform();
  if (!(c->link_->b2body && !c->link_->ownsBody && !c->link_->onChild) && t->version() != c->link_->version) {
    c->link_->version = t->version();
    if (!(t->lossyScale() == c->link_->scale)) c->link_->shapeDirty = true;
    // PlaceShape bakes a child's pose into the shape, so any new version means placing it again,
    // even at the same scale.
    if (c->link_->onChild) c->link_->shapeDirty = true;
    if (c->link_->ownsBody && c->link_->fixture) {
      Vector3 p = t->position();
      if (plane::Usable(p)) {
        float angle = plane::BodyAngle(t->rotation());
        const b2Transform& xf = c->link_->b2body->GetTransform();
        if (xf.p.x != p.x || xf.p.y != p.z || c->link_->b2body->GetAngle() != angle) {
          c->link_->b2body->SetTransform(b2Vec2(p.x, p.z), angle);
          grids_.StaticMoved(c->link_);
        }
      } else {
        WarnPosition(c, p);
      }
    }
  }
  if (c->link_->shapeDirty) {
    c->link_->shapeDirty = false;
    grids_.StaticChanged(*c->link_);
    PlanarShape s;
    Vector3 scale = t->lossyScale();
    // Without an outline the collider keeps its link but loses its fixture; a later usable outline
    // gets one again through CreateFixture.
    if (!c->Outline(scale, s)) {
      DestroyFixture(c, false);
      return;
    }
    if (!c->link_->fixture) {
      CreateFixture(c);
      return;
    }
    b2Shape::Type want = s.kind == PlanarShape::Kind::Circle ? b2Shape::e_circle : b2Shape::e_polygon;
    // A fixture's shape cannot change its type, so this one is replaced, which ends its contacts
    // with exit events.
    if (c->link_->fixture->GetType() != want) {
      RebuildCollider(c);
      return;
    }
    c->link_->scale = scale;
    PlaceShape(c, s);
    // Resize in place so that current contacts (and their enter events) survive a size change.
    if (want == b2Shape::e_circle) {
      auto* circle = static_cast<b2CircleShape*>(c->link_->fixture->GetShape());
      circle->m_radius = c->link_->local.radius;
      circle->m_p.Set(c->link_->local.cx, c->link_->local.cz);
    } else {
      static_cast<b2PolygonShape*>(c->link_->fixture->GetShape())
          ->SetAsBox(c->link_->local.hx, c->link_->local.hz, b2Vec2(c->link_->local.cx, c->link_->local.cz),
                     c->link_->angle);
    }
    // Editing the shape through its pointer updates neither mass nor broad phase, so both are done
    // here. Characters have no rigidbody in the link and keep their fixed mass.
    if (c->link_->body) c->link_->body->ApplyMass();
    RefreshProxies(c);
  }
}

// Covers the colliders that SyncCollider returns from early, those on the body's own object. For a
// character the owner is the collider itself, as AddCollider passed it to StartLink.
void PhysicsWorld::MarkScaleChanges(BodyLink* l) {
  const Vector3 scale = l->transform->lossyScale();
  if (l->rigidbody) {
    for (Collider* c : l->rigidbody->colliders_)
      if (!c->link_->onChild && !(c->link_->scale == scale)) c->link_->shapeDirty = true;
  } else if (auto* cc = static_cast<Collider*>(l->owner); !(cc->link_->scale == scale)) {
    cc->link_->shapeDirty = true;
  }
}

// A body's proxies follow their shapes only when the body moves; a teleport to the same place
// refreshes them and finds new pairs at once.
void PhysicsWorld::RefreshProxies(Collider* c) {
  b2Body* b = c->link_->b2body;
  if (!b) return;
  b->SetTransform(b->GetPosition(), b->GetAngle());
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

void PhysicsWorld::SetFixtureLayer(b2Fixture* f, int layer) {
  b2Filter filter = f->GetFilterData();
  filter.groupIndex = static_cast<int16_t>(layer);
  f->SetFilterData(filter);  // also re-filters its contacts on the next step
}

void PhysicsWorld::ApplyLayerRules() {
  matrixChanged_ = false;
  for (auto& l : colliders_) {
    Collider* c = l->collider;
    if (!c->link_->fixture) continue;
    c->link_->fixture->Refilter();
    RefreshProxies(c);
  }
}

const Matrix4x4& PhysicsWorld::WorldToLocalOf(const Transform* parent) {
  // A short linear search, limited to kMaxParentInverses entries, spares inverting a shared
  // parent's matrix for each body. The returned reference holds only until the next call, which
  // may grow the vector or overwrite scratchInverse_.
  for (ParentInverse& e : parentInverses_)
    if (e.parent == parent) {
      if (e.version != parent->version()) {
        e.worldToLocal = parent->worldToLocalMatrix();
        e.version = parent->version();
      }
      return e.worldToLocal;
    }
  if (parentInverses_.size() >= kMaxParentInverses) {
    scratchInverse_ = parent->worldToLocalMatrix();
    return scratchInverse_;
  }
  parentInverses_.push_back({parent, parent->version(), parent->worldToLocalMatrix()});
  return parentInverses_.back().worldToLocal;
}

void PhysicsWorld::WriteBack(float dt) {
  const float invDt = 1.0f / dt;
  // Entries are keyed by raw pointer, and a parent may be destroyed between steps.
  parentInverses_.clear();
  for (BodyLink* l : links_) {
    b2Body* b = l->body;
    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle();
    // A move lasts one step: without the reset a kinematic body would coast on at its last
    // velocity.
    if (l->move != BodyLink::Move::None) {
      l->move = BodyLink::Move::None;
      l->moveX = l->moveZ = 0.0f;
      if (b->GetType() == b2_kinematicBody) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    if (l->character) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    const bool moved = p.x != l->lastX || p.y != l->lastZ;
    const bool turned = l->writeYaw && angle != l->angle;
    // Measured from the distance really covered: a character stopped by a wall after 0.04 m in
    // 0.02 s reports 2 m/s, whatever it asked for.
    l->velX = (p.x - l->lastX) * invDt;
    l->velZ = (p.y - l->lastZ) * invDt;
    if (!moved && !turned) continue;
    Transform* t = l->transform;
    if (moved) {
      const Vector3 pos(p.x, l->height, p.y);
      if (const Transform* parent = t->parent())
        t->set_localPosition(WorldToLocalOf(parent).MultiplyPoint3x4(pos));
      else
        t->set_localPosition(pos);
      l->lastX = p.x;
      l->lastZ = p.y;
    }
    // The heading is negated since Box2D's angle turns x towards world z, opposite to a positive
    // turn about up: a change of 0.1 rad becomes about -5.73 degrees.
    if (turned) {
      // Apply only the change of heading so that a tilt set by game code stays.
      Quaternion q = Quaternion::AngleAxis(-(angle - l->angle) * Mathf::Rad2Deg, Vector3::up) * l->rotation;
      if (t->parent())
        t->set_rotation(q);
      else
        t->set_localRotation(q);
      l->rotation = q;
      l->angle = angle;
    }
    // Taken after the writes, or the next PushTransforms would read them as a move by game code
    // and wake the body.
    l->version = t->version();
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddLink(BodyLink* link) {
  link->index = static_cast<int>(links_.size());
  links_.push_back(link);
}

void PhysicsWorld::RemoveLink(BodyLink* link) {
  // An index of -1 marks a link that is in no list, so a second removal does nothing.
  if (link->index < 0) return;
  if (link->ownPath) {
    link->ownPath = false;
    --ownPathCount_;
  }
  link->forceX = link->forceZ = 0.0f;
  size_t i = static_cast<size_t>(link->index);
  // The last link fills the gap: removing A from A, B, C leaves C, B, and C takes index 0. When
  // the link is itself the last, the reset to -1 has to come after this.
  links_[i] = links_.back();
  links_[i]->index = static_cast<int>(i);
  links_.pop_back();
  link->index = -1;
}

namespace {
// Fills the link for a new body and returns the body definition at the transform's pose.
b2BodyDef StartLink(BodyLink& l, Component* owner, b2BodyType type) {
  Transform* t = owner->transform();
  Vector3 p = t->position();
  if (!plane::Usable(p)) {
    WarnPosition(owner, p);
    p = Vector3(0.0f, plane::Finite(p.y) ? p.y : 0.0f, 0.0f);
  }
  Quaternion q = t->rotation();
  l.owner = owner;
  l.transform = t;
  l.version = t->version();
  l.height = p.y;
  l.lastX = p.x;
  l.lastZ = p.z;
  l.rotation = q;
  l.angle = plane::BodyAngle(q);
  l.move = BodyLink::Move::None;
  l.moveX = l.moveZ = l.velX = l.velZ = 0.0f;
  b2BodyDef def;
  def.type = type;
  def.position.Set(p.x, p.z);
  def.angle = l.angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&l);
  return def;
}
}  // namespace

// Returns the nearest rigidbody at or above the collider that has a body in this world. One being
// removed has a null body and is passed over, so its colliders can join one further up.
Rigidbody* PhysicsWorld::FindBody(Collider* c) const {
  for (Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->link_.body && rb->world_ == this) return rb;
  return nullptr;
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  if (rb->link_.body) return;
  rb->world_ = this;
  BodyLink& l = rb->link_;
  l.rigidbody = rb;
  l.character = false;
  l.writeYaw = !rb->freezeRotation_;
  b2BodyDef def = StartLink(l, rb, rb->isKinematic_ ? b2_kinematicBody : b2_dynamicBody);
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.fixedRotation = rb->freezeRotation_;
  def.linearVelocity.Set(rb->pendingVelocity_.x, rb->pendingVelocity_.z);
  l.body = CreateBody(def);
  AddLink(&l);
  rb->settingsDirty_ = false;
  // Colliders already in the world that now belong to this body move onto it.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
    // Left alone are colliders not in the world, characters, those already on this body and those
    // with a nearer rigidbody.
    if (!c->link_ || c->ownLink_ || c->link_->body == rb || FindBody(c) != rb) continue;
    // Exit hooks run in DestroyFixture and may destroy or disable the collider.
    const Ref<Collider> ref(c);
    DestroyFixture(c, false);
    if (ref.get() == c && c->link_ && c->isActiveAndEnabled()) CreateFixture(c);
  }
  rb->ApplyMass();
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  if (!rb->link_.body) return;
  // A copy, because DestroyFixture erases each collider from rb->colliders_; Refs, because its
  // hooks may destroy some.
  const std::vector<Ref<Collider>> refs(rb->colliders_.begin(), rb->colliders_.end());
  for (const Ref<Collider>& r : refs)
    if (Collider* c = r.get()) DestroyFixture(c, false);
  // AddRigidbody starts a new body with this velocity, so switching off and on does not stop it.
  rb->pendingVelocity_ = rb->velocity();
  RemoveLink(&rb->link_);
  if (rb->link_.body) {  // a hook above may have removed it already
    world_->DestroyBody(rb->link_.body);
    rb->link_.body = nullptr;
  }
  rb->colliders_.clear();
  // What stays enabled becomes static (or joins a rigidbody further up).
  for (const Ref<Collider>& r : refs) {
    Collider* c = r.get();
    if (c && c->link_ && !c->link_->fixture && c->isActiveAndEnabled()) CreateFixture(c);
  }
}

void PhysicsWorld::ForgetRigidbody(Rigidbody* rb) {
  if (!rb->link_.body) return;
  for (Collider* c : std::vector<Collider*>(rb->colliders_)) DestroyFixture(c, true);
  RemoveLink(&rb->link_);
  {
    ScopedContactSink quiet(*this, ContactSink::Nowhere);
    world_->DestroyBody(rb->link_.body);
  }
  rb->link_.body = nullptr;
  rb->colliders_.clear();
}

void PhysicsWorld::ChangeBodyType(Rigidbody* rb) {
  b2Body* b = rb->link_.body;
  if (!b) return;
  b2BodyType want = rb->isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  if (b->GetType() == want) return;
  {
    ScopedContactSink collect(*this, ContactSink::Removal);
    // SetType destroys the body's contacts at once; the sink gathers their ends in endedNow_.
    b->SetType(want);
  }
  std::vector<ContactEvent> ended = std::move(endedNow_);
  // Emptied before delivery, because a hook may cause another removal that fills it again.
  endedNow_.clear();
  rb->ApplyMass();
  DeliverEnded(ended, {});
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->link_) return;
  std::unique_ptr<ColliderLink> link = TakeLink();
  link->collider = c;
  link->world = this;
  link->index = static_cast<int>(colliders_.size());
  c->link_ = link.get();
  colliders_.push_back(std::move(link));
  c->link_->layer = std::clamp(c->gameObject()->layer, 0, 31);
  // A character brings its own body, which must exist before CreateFixture picks it as the
  // carrier.
  if (BodyLink* l = c->ownLink_) {
    l->rigidbody = nullptr;
    l->character = true;
    l->writeYaw = false;
    b2BodyDef def = StartLink(*l, c, b2_dynamicBody);
    def.fixedRotation = true;
    l->body = CreateBody(def);
    AddLink(l);
  }
  CreateFixture(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (!c->link_) return;
  DestroyFixture(c, false);
  if (!c->link_) return;  // an exit hook removed it meanwhile
  DropLink(c);
  if (BodyLink* l = c->ownLink_; l && l->body) {
    RemoveLink(l);
    world_->DestroyBody(l->body);
    l->body = nullptr;
  }
}

void PhysicsWorld::ForgetCollider(Collider* c) {
  if (!c->link_) return;
  DestroyFixture(c, true);
  DropLink(c);
  if (BodyLink* l = c->ownLink_; l && l->body) {
    RemoveLink(l);
    {
      ScopedContactSink quiet(*this, ContactSink::Nowhere);
      world_->DestroyBody(l->body);
    }
    l->body = nullptr;
  }
}

std::unique_ptr<ColliderLink> PhysicsWorld::TakeLink() {
  if (spareLinks_.empty()) return std::make_unique<ColliderLink>();
  std::unique_ptr<ColliderLink> link = std::move(spareLinks_.back());
  spareLinks_.pop_back();
  *link = ColliderLink{};
  return link;
}

// Swaps the last collider into the freed slot: the same order a plain list of colliders keeps.
void PhysicsWorld::DropLink(Collider* c) {
  const size_t i = static_cast<size_t>(c->link_->index);
  std::unique_ptr<ColliderLink> link = std::move(colliders_[i]);
  // The moved link must learn its new index, or its own removal later would take out another
  // collider.
  if (i + 1 < colliders_.size()) {
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = static_cast<int>(i);
  }
  colliders_.pop_back();
  c->link_ = nullptr;
  spareLinks_.push_back(std::move(link));
}

void PhysicsWorld::RebuildCollider(Collider* c) {
  if (!c->link_) return;
  const Ref<Collider> ref(c);
  DestroyFixture(c, false);
  if (ref.get() == c && c->link_ && c->isActiveAndEnabled()) CreateFixture(c);
}

// Where the outline sits in the frame of the body that carries it.
void PhysicsWorld::PlaceShape(Collider* c, const PlanarShape& s) {
  c->link_->local = s;
  c->link_->angle = 0.0f;
  c->link_->onChild = false;
  if (!c->link_->body || c->link_->body->transform() == c->transform()) return;
  c->link_->onChild = true;
  Transform* own = c->transform();
  Vector3 p = own->position();
  float angle = plane::BodyAngle(own->rotation());
  const b2Transform& xf = c->link_->b2body->GetTransform();
  // Turns the world offset into the body's frame: with the body at (2, 0) at a Box2D angle of 90
  // degrees and the child at (2, 3), the offset (0, 3) becomes (3, 0).
  float dx = p.x - xf.p.x, dz = p.z - xf.p.y;
  plane::Rotate(-xf.q.GetAngle(), dx, dz);
  float rel = angle - xf.q.GetAngle();
  float cx = s.cx, cz = s.cz;
  plane::Rotate(rel, cx, cz);
  c->link_->local.cx = dx + cx;
  c->link_->local.cz = dz + cz;
  c->link_->angle = rel;
}

bool PhysicsWorld::CreateFixture(Collider* c) {
  if (c->link_->fixture) return true;
  Transform* t = c->transform();
  Vector3 scale = t->lossyScale();
  PlanarShape s;
  if (!c->Outline(scale, s)) return false;
  c->link_->scale = scale;
  c->link_->version = t->version();
  c->link_->layer = std::clamp(c->gameObject()->layer, 0, 31);
  c->link_->shapeDirty = false;

  Rigidbody* rb = nullptr;
  b2Body* carrier = nullptr;
  // Three carriers: a character's own body, the nearest rigidbody's, or a new static body that
  // ownsBody marks for destruction with the fixture.
  if (c->ownLink_) {
    carrier = c->ownLink_->body;
  } else if ((rb = FindBody(c))) {
    carrier = rb->link_.body;
  } else {
    Vector3 p = t->position();
    if (!plane::Usable(p)) {
      WarnPosition(c, p);
      return false;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.z);
    def.angle = plane::BodyAngle(t->rotation());
    carrier = CreateBody(def);
    c->link_->ownsBody = true;
  }
  if (!carrier) return false;
  c->link_->b2body = carrier;
  c->link_->body = rb;
  // Reads body and b2body from the link, so it must follow the two lines above.
  PlaceShape(c, s);

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (s.kind == PlanarShape::Kind::Circle) {
    circle.m_radius = c->link_->local.radius;
    circle.m_p.Set(c->link_->local.cx, c->link_->local.cz);
    def.shape = &circle;
  } else {
    box.SetAsBox(c->link_->local.hx, c->link_->local.hz, b2Vec2(c->link_->local.cx, c->link_->local.cz),
                 c->link_->angle);
    def.shape = &box;
  }
  def.density = 1.0f;
  def.friction = (c->link_->ownsBody || c->ownLink_) ? kStaticFriction : kBodyFriction;
  def.restitution = 0.0f;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  def.filter.groupIndex = static_cast<int16_t>(c->link_->layer);
  c->link_->fixture = carrier->CreateFixture(&def);
  grids_.FixtureChanged(*c->link_);
  if (rb) {
    rb->colliders_.push_back(c);
    rb->ApplyMass();
  } else if (c->ownLink_) {
    // A radius of 0.3 allows 0.27 m a step.
    c->ownLink_->maxStep = 0.9f * c->link_->local.radius;
    b2MassData md;
    carrier->GetMassData(&md);
    md.mass = CharacterController::kMass;
    carrier->SetMassData(&md);
  }
  return true;
}

void PhysicsWorld::DestroyFixture(Collider* c, bool silent) {
  if (!c->link_ || !c->link_->fixture) return;
  grids_.FixtureChanged(*c->link_);
  // Exits still waiting from the last step come first, then the contacts the removal ends; all of
  // them after the fixture is gone, so that their hooks see the world as it now is.
  std::vector<ContactEvent> ended;
  std::vector<std::pair<Collider*, Collider*>> cancelledBegins;
  // Withdraws undelivered events about c, so that Dispatch does not later use a collider that has
  // left.
  CancelPending(c, silent, ended, cancelledBegins);
  {
    ScopedContactSink sink(*this, silent ? ContactSink::Nowhere : ContactSink::Removal);
    // Destroying an owned body takes its fixture along. Either way Box2D reports the ended
    // contacts to OnContact during the call.
    if (c->link_->ownsBody)
      world_->DestroyBody(c->link_->b2body);
    else
      c->link_->b2body->DestroyFixture(c->link_->fixture);
  }
  ended.insert(ended.end(), endedNow_.begin(), endedNow_.end());
  endedNow_.clear();
  // Cleared before any hook runs, so a nested DestroyFixture on the same collider returns at its
  // first test.
  c->link_->fixture = nullptr;
  c->link_->b2body = nullptr;
  c->link_->ownsBody = false;
  c->link_->onChild = false;
  if (Rigidbody* rb = c->link_->body) {
    auto& v = rb->colliders_;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    c->link_->body = nullptr;
    rb->ApplyMass();
  }
  if (silent) {
    // Dead pairs get no more hooks; Dispatch erases them.
    for (auto& p : triggerPairs_)
      if (p.a == c || p.b == c) p.dead = true;
    return;
  }
  DeliverEnded(ended, cancelledBegins);
}

}  // namespace engine
