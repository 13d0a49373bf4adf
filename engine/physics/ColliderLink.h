#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// What the world keeps of a collider it holds: the Box2D fixture and what keeps it in step with
/// the collider's transform. The world owns it from AddCollider to RemoveCollider; the collider
/// only points at it, so nothing of the world is copied with a collider.
struct ColliderLink {
  Collider* collider = nullptr;
  PhysicsWorld* world = nullptr;
  Rigidbody* body = nullptr;     // attached rigidbody
  b2Body* b2body = nullptr;      // the body that carries the fixture
  b2Fixture* fixture = nullptr;  // null when refused
  PlanarShape local;             // outline in the carrying body's frame (centre, plus `angle`)
  float angle = 0.0f;            // box angle in the carrying body's frame, radians
  Vector3 scale = Vector3::one;  // world scale the outline was built with
  uint32_t version = 0;          // transform version last synced (own static bodies)
  int layer = 0;                 // layer the fixture is filtered with
  int index = -1;                // slot in the world's collider list
  bool ownsBody = false;         // a static body of its own
  bool shapeDirty = false;
  bool onChild = false;  // on a child of its rigidbody: its offset may change
};

}  // namespace engine
