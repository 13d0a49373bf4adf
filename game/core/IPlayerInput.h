#pragma once
#include "engine/math/Vector3.h"

/// How a leader is steered: by touch for the player, by the AI controller for the enemies.
class IPlayerInput {
 public:
  virtual ~IPlayerInput() = default;
  virtual bool IsMoving() const = 0;
  /// Heading of the wanted motion, degrees.
  virtual float Angle() const = 0;
  /// Wanted motion on the ground plane; zero when the leader should coast to a stop.
  virtual engine::Vector3 Velocity() const = 0;
  /// Where a navigation-driven leader should walk to.
  virtual engine::Vector3 TargetPos() const = 0;
  /// Forgets the current drag or plan.
  virtual void ResetCtrl() = 0;
};
