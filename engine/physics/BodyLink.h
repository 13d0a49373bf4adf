#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"

class b2Body;

namespace engine {

class Component;
class Rigidbody;
class Transform;

/// What the world keeps to move a non-static body and its transform in step with each other.
/// Owned by a Rigidbody or a CharacterController; the world only points at it.
struct BodyLink {
  enum class Move : uint8_t { None, Delta, Target };

  b2Body* body = nullptr;
  Component* owner = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a character controller
  Transform* transform = nullptr;
  uint32_t version = 0;  // transform version last pushed or written back
  float height = 0.0f;   // world y kept while the plane moves the object
  float lastX = 0.0f, lastZ = 0.0f;
  float angle = 0.0f;   // body angle (radians) matching `rotation`
  Quaternion rotation;  // world rotation last pushed or written back
  bool writeYaw = true;
  Move move = Move::None;
  float moveX = 0.0f, moveZ = 0.0f;  // pending displacement or target on the plane
  float velX = 0.0f, velZ = 0.0f;    // actual motion of the last step, metres per second
  float maxStep = 1.0f;              // character controllers: longest move per step, metres
  bool character = false;            // stops after each step unless moved again
  // A crowd member out of Box2D (its body disabled): the crowd separation moves it and holds its
  // contacts; forces wait here for that step.
  bool ownPath = false;
  float forceX = 0.0f, forceZ = 0.0f;
  int index = -1;  // slot in the world's list
};

}  // namespace engine
