#pragma once
// Engine-internal: what the physics components call to join and leave their world. Game code
// includes PhysicsWorld.h and never needs this.
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsMembership {
 public:
  static void AddCollider(PhysicsWorld& w, Collider* c) { w.AddCollider(c); }
  static void RemoveCollider(PhysicsWorld& w, Collider* c) { w.RemoveCollider(c); }
  /// The collider is being freed: it leaves without hooks.
  static void ForgetCollider(PhysicsWorld& w, Collider* c) { w.ForgetCollider(c); }
  /// Builds the shape again at once (trigger flag changed).
  static void RebuildCollider(PhysicsWorld& w, Collider* c) { w.RebuildCollider(c); }
  static void AddRigidbody(PhysicsWorld& w, Rigidbody* rb) { w.AddRigidbody(rb); }
  static void RemoveRigidbody(PhysicsWorld& w, Rigidbody* rb) { w.RemoveRigidbody(rb); }
  /// The rigidbody is being freed: it leaves without hooks.
  static void ForgetRigidbody(PhysicsWorld& w, Rigidbody* rb) { w.ForgetRigidbody(rb); }
  /// Applies a rigidbody's kinematic flag (the type change ends its contacts, with exit events).
  static void ChangeBodyType(PhysicsWorld& w, Rigidbody* rb) { w.ChangeBodyType(rb); }
  /// A body was placed outside the step: the query grid no longer matches the world.
  static void BodyPlaced(PhysicsWorld& w) { w.BodyPlaced(); }
};

}  // namespace engine
