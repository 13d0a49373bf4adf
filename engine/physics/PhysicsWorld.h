#pragma once
// The engine's physics: Box2D on the ground plane. Box2D's x is world x and Box2D's y is world z;
// heights are visual only and every transform keeps its own y through the physics.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/CrowdSeparation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryGridCache.h"

class b2World;
class b2Fixture;
class b2Body;
struct b2BodyDef;

namespace engine {

class Engine;
class Component;
class Collider;
class Rigidbody;
class CharacterController;
struct BodyLink;
struct ColliderLink;
struct PlanarShape;

/// Solver settings; the defaults are what the crowd benchmark runs best with.
struct PhysicsSettings {
  int velocityIterations = 8;
  int positionIterations = 3;
  /// Sweeps fast bodies against static shapes. Off: it doubles the cost of a crowd step (hundreds of
  /// pedestrians leaning on buildings), and at walking speeds a body moves far less than its radius
  /// per step; character controllers clamp their own steps so they cannot tunnel either.
  bool continuousCollision = false;
  /// Small overlap queries read a grid of the colliders instead of Box2D's tree; same results.
  bool queryGrid = true;
  /// Crowd members leave Box2D: the crowd separation moves them and gives them every contact they
  /// had there (see CrowdSeparation). Off: Box2D keeps their bodies and every contact but their own
  /// crowd's.
  bool crowdOwnPath = false;
};

/// Where the last step's time went, and how many contacts it kept; for benchmarks and profiling.
struct PhysicsStepStats {
  int contacts = 0;  // pairs whose fat boxes overlap
  int touching = 0;  // of those, pairs whose shapes touch
  int proxies = 0;
  int placed = 0;   // bodies whose transform game code set since the step before
  int members = 0;  // bodies kept apart by the crowd separation (out of Box2D with its own path)
  int memberPairs = 0;
  int triggerPairs = 0;  // touching trigger pairs, each with a stay per step
  float collideMs = 0, solveMs = 0, solveInitMs = 0, solveVelocityMs = 0, solvePositionMs = 0, broadphaseMs = 0;
};

/// One segment of the physics overlay, in world space.
struct DebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

/// The physics world of one engine: owns every Box2D body, keeps them in step with the transforms
/// and dispatches trigger and collision hooks after each fixed step.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Creates the world for `engine` (once; a second call returns the first) and adds its fixed step.
  static PhysicsWorld* Install(Engine& engine);
  /// The current engine's world, or null when none was installed.
  static PhysicsWorld* Get();

  /// One fixed step of `dt` seconds: push moved transforms, solve, write back, dispatch contacts.
  void Step(float dt);
  /// Appends collider outlines on the ground plane at their objects' heights.
  void DebugLines(std::vector<DebugLine>& out) const;

  /// Layer pairs that make no contacts; changes take effect on the next step.
  const CollisionMatrix& collisionMatrix() const { return matrix_; }
  void SetIgnoreLayerCollision(int a, int b, bool ignore);
  /// Members of `layer` keep apart through the crowd separation instead of Box2D (see CrowdSeparation).
  void SetLayerSeparatesItself(int layer, bool on);

  PhysicsSettings settings;

  /// Live non-static bodies (rigidbodies and character controllers).
  size_t bodyCount() const { return links_.size(); }
  /// Live colliders (with or without a shape in the world).
  size_t colliderCount() const { return colliders_.size(); }

  /// Box2D's own figures of the last step; counting the touching contacts walks them all.
  PhysicsStepStats LastStepStats() const;

  /// Brings the grid behind small overlap queries up to date now; otherwise the first such query
  /// after a step does it.
  void RebuildQueryGrid();

 private:
  // Queries behind the `Physics` functions, which game code calls instead.
  friend class Physics;
  int OverlapCircle(const Vector3& center, float radius, std::span<Collider*> results, uint32_t mask,
                    QueryTriggers triggers);
  std::vector<Collider*> OverlapCircleAll(const Vector3& center, float radius, uint32_t mask, QueryTriggers triggers);
  bool RaycastClosest(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                      QueryTriggers triggers, RaycastHit& hit);
  std::vector<RaycastHit> RaycastEvery(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t mask, QueryTriggers triggers);

  // How the physics components join and leave the world: reached only through PhysicsMembership
  // (engine/physics/PhysicsMembership.h), the engine-internal side of this class.
  friend class PhysicsMembership;
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ForgetCollider(Collider* c);  // the collider is being freed without hooks
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  void ForgetRigidbody(Rigidbody* rb);
  /// Applies a rigidbody's kinematic flag (the type change ends its contacts, with exit events).
  void ChangeBodyType(Rigidbody* rb);
  /// Builds the shape again at once (trigger flag changed).
  void RebuildCollider(Collider* c);
  /// A body was placed outside the step: the query grid no longer matches the world.
  void BodyPlaced() { grids_.BodyPlaced(); }

  struct Contacts;  // Box2D listener and filter
  enum class Hook : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct ContactEvent {
    Collider* a;
    Collider* b;
    bool begin;
    bool trigger;
    bool cancelled;
  };
  struct TriggerPair {
    Collider* a;
    Collider* b;
    bool dead;
  };

  void PushTransforms(float dt);
  /// Moves crowd members out of Box2D and back as their layer, shape or settings change.
  void UpdateOwnPath();
  int ownPathCount_ = 0;
  /// Members out of Box2D that the tree misses, for the tree's queries.
  void OverlapMembers(const Vector3& center, float radius, uint32_t mask, QueryTriggers triggers);
  static b2Fixture* FixtureOf(Collider* c) { return c->link_ ? FixtureOfLink(c->link_) : nullptr; }
  static b2Fixture* FixtureOfLink(const ColliderLink* l);
  void SyncCollider(Collider* c);
  void MarkScaleChanges(BodyLink* l);
  static void SetFixtureLayer(b2Fixture* f, int layer);
  void WriteBack(float dt);
  // Crowds share a handful of parents: each one's inverse is worked out once per write-back, not
  // once per member. Valid while the parent's version stays.
  struct ParentInverse {
    const Transform* parent;
    uint32_t version;
    Matrix4x4 worldToLocal;
  };
  const Matrix4x4& WorldToLocalOf(const Transform* parent);
  static constexpr size_t kMaxParentInverses = 32;  // bodies spread over more parents gain nothing
  std::vector<ParentInverse> parentInverses_;
  Matrix4x4 scratchInverse_;
  void Dispatch();
  bool WantsStay(const Collider* c) const;
  void Deliver(Collider* self, Collider* other, Hook hook);
  void DeliverTo(Component* owner, Collider* other, Hook hook, const Ref<Collider>& otherRef);

  void AddLink(BodyLink* link);
  void RemoveLink(BodyLink* link);
  bool CreateFixture(Collider* c);
  void DestroyFixture(Collider* c, bool silent);
  void CancelPending(Collider* c, bool silent, std::vector<ContactEvent>& ends,
                     std::vector<std::pair<Collider*, Collider*>>& cancelledBegins);
  void RemoveTriggerPair(Collider* a, Collider* b);
  void ApplyLayerRules();
  void OnContact(b2Fixture* a, b2Fixture* b, bool begin);
  void DeliverEnded(std::vector<ContactEvent>& ended, const std::vector<std::pair<Collider*, Collider*>>& skip);
  void PlaceShape(Collider* c, const PlanarShape& s);
  void RefreshProxies(Collider* c);
  Rigidbody* FindBody(Collider* c) const;

  void NewBox2DWorld();
  b2Body* CreateBody(const b2BodyDef& def);  // in a fresh world when the last one emptied

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  bool worldUsed_ = false;
  std::unique_ptr<Contacts> contacts_;
  CollisionMatrix matrix_;
  bool matrixChanged_ = false;
  CrowdSeparation separation_;
  int placedThisStep_ = 0;
  std::vector<BodyLink*> links_;
  std::vector<std::unique_ptr<ColliderLink>> colliders_;  // in the order they came, last swapped into gaps
  std::vector<std::unique_ptr<ColliderLink>> spareLinks_;
  std::unique_ptr<ColliderLink> TakeLink();
  void DropLink(Collider* c);

  std::vector<ContactEvent> pending_;  // begin/end from the last step, dispatched after it
  size_t dispatchIndex_ = 0;           // pending_[dispatchIndex_..] not yet delivered
  bool dispatching_ = false;
  std::vector<TriggerPair> triggerPairs_;  // touching trigger pairs, for Stay
  // Where Box2D's begin/end callbacks go: the step's events, the exits of a removal, or nowhere
  // (teardown, no hooks). Changed only through ScopedContactSink.
  enum class ContactSink : uint8_t { Step, Removal, Nowhere };
  class ScopedContactSink {
   public:
    ScopedContactSink(PhysicsWorld& world, ContactSink sink);
    ~ScopedContactSink();
    ScopedContactSink(const ScopedContactSink&) = delete;
    ScopedContactSink& operator=(const ScopedContactSink&) = delete;

   private:
    PhysicsWorld& world_;
    ContactSink previous_;
  };
  ContactSink sink_ = ContactSink::Step;
  std::vector<ContactEvent> endedNow_;                    // contacts ended by a removal
  std::vector<std::vector<Ref<Component>>> hookScratch_;  // per nesting depth: components to call
  int hookDepth_ = 0;

  // Small overlap queries read the grids when they are worth it; otherwise the tree answers.
  bool UseGrid(float radius);
  int TakeNearest(std::span<Collider*> results);  // sorts candidates_ and fills the buffer
  QueryGridCache grids_;
  bool stepping_ = false;  // hooks during the step see a half-moved world: the tree answers

  using Candidate = QueryGrid::Hit;
  std::vector<Candidate> candidates_;  // query scratch, reused
  std::vector<RaycastHit> rayHits_;

  static inline PhysicsWorld* current_ = nullptr;
};

}  // namespace engine
