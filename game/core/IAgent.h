#pragma once
#include <functional>

#include "game/core/AgentType.h"

namespace engine {
class GameObject;
}

/// What leaders, crowd members and police share: their team, whether they walk, and the attack,
/// hurt and hold-still reactions their model plays.
class IAgent {
 public:
  virtual ~IAgent() = default;

  /// The agent is walking.
  virtual bool isMoving() const = 0;
  /// A leader's team; a follower's leader's team; -1 for pedestrians and police.
  virtual int teamId() const = 0;
  virtual void set_teamId(int id) = 0;
  virtual AgentType agentType() const = 0;
  /// Plays an attack at `target`, then calls `hurtComplete` (may be empty); `lockState` holds the
  /// agent still meanwhile, `playAnimation` selects the attack animation.
  virtual void Shoot(engine::GameObject* target, std::function<void()> hurtComplete, bool lockState,
                     bool playAnimation) = 0;
  /// Reacts to being hit by `hurt`, then calls `hurtComplete` (may be empty).
  virtual void Hurt(engine::GameObject* hurt, std::function<void()> hurtComplete) = 0;
  /// Holds the agent still (true) or releases it.
  virtual void SetLockState(bool state) = 0;
};
