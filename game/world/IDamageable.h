#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}
class NpcAgent;
class PlayerAgent;

/// What crowds demolish (buildings and cars), so that attackers and the health bars treat both
/// alike.
class IDamageable {
 public:
  virtual ~IDamageable() = default;

  /// Where this object's health bar is shown.
  virtual engine::Vector3 GetClosetHPBarPoint() = 0;
  /// Damage dealt by a leader.
  virtual void Damage(PlayerAgent* agent, float damage) = 0;
  /// Damage dealt by a crowd member.
  virtual void Damage(NpcAgent* agent, float damage) = 0;
  /// False for buildings, true for cars: a movable object's health bar follows its node.
  virtual bool IsMovable() const = 0;
  /// The object's own node.
  virtual engine::Transform* GetTransform() = 0;
  /// The engine's unique id of the component; health bars are keyed by it.
  virtual int GetInstanceID() const = 0;
};
