#pragma once
#include <array>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/IAgent.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class AgentModel;
class PlayerAgent;

/// One person of the city crowd: a wandering pedestrian or a follower of a leader. Created by the
/// registry from the follower template and never pooled: a lost follower walks on as a
/// pedestrian, a killed one is destroyed.
class NpcAgent : public engine::Behaviour, public IAgent {
 public:
  enum class State { Wondering = 0, Following = 1 };

  /// Tuning, off by default: followers that join together start their contact-check interval at
  /// their own share of it (by their place in the crowd) instead of all checking in the same step.
  /// It takes the periodic burst of queries out of a big crowd's frame times but moves every
  /// check, so seeded matches play out differently.
  static inline bool spreadContactChecks = false;

  State currentState = State::Wondering;
  engine::Vector3 dir = engine::Vector3::zero;  // desired velocity the body is eased toward
  engine::Ref<PlayerAgent> leader;              // null for a pedestrian
  engine::Ref<AgentModel> agentModel;
  bool isInSafeArea = true;
  float sensorRange = 1.0f;     // metres: 2 for a pedestrian, 2.5 for a follower
  float invincibleTime = 0.0f;  // seconds; while positive it cannot be taken and does not sense
  float inDanagerTime = 0.0f;   // seconds a pedestrian has spent outside the safe ring
  bool isLockState = false;
  bool isMoveFromRoad = false;  // spawned on a road: walks the street grid
  bool isPauseOrStop = false;
  bool createInDanagerAreaFlag = false;  // spared by the ring until it first enters the zone
  engine::Vector3 _velocity = engine::Vector3::zero;
  engine::Ref<engine::Rigidbody> body;
  std::array<engine::Collider*, 2> _results{};  // contact sensor buffer, valid during a query only
  float _outRangeLeaderTime = 0.0f;
  float _checkColliderTimer = 0.0f;
  float _checkColliderTimerMax = 0.4f;  // seconds between contact checks
  engine::Vector3 _lastPosition = engine::Vector3::zero;
  float _heldUpTime = 0.0f;

  void Awake() override;
  /// Walks or follows; runs the change-of-hands protection down even while paused.
  void FixedUpdate() override;
  /// Road pedestrians turn when they bump into walls, buildings or other people.
  void OnCollisionEnter(engine::Collider* other) override;
  /// Road pedestrians may turn at a crossing.
  void OnTriggerEnter(engine::Collider* other) override;

  // IAgent
  bool isMoving() const override;
  // Killed this frame: still found by sensors until the frame ends, but no longer anyone's to take.
  bool isKilled() const { return killed_; }
  int teamId() const override { return _teamId; }
  void set_teamId(int id) override { _teamId = id; }
  AgentType agentType() const override;
  void Shoot(engine::GameObject* target, std::function<void()> shootComplete, bool lockState,
             bool playAnimation) override;
  void Hurt(engine::GameObject* from, std::function<void()> hurtComplete) override;
  void SetLockState(bool pause) override;

  /// Becomes a plain pedestrian wearing `model` on layer "Npc".
  void Init(const engine::GameObject* model, float sensorRange);
  /// Joins `player`'s crowd; called only by the leader's AddNpc.
  void AddPlayer(PlayerAgent* player, bool popNumber, bool effect);
  /// Leaves its leader and walks on as a pedestrian.
  void ResetToNpc();
  /// Dies: leaves its leader or the walking list, and is destroyed.
  void KillSelf();
  /// Asks the safe ring about the person's position and keeps the answer.
  bool CheckInSafeArea();
  /// A wandering direction along the street grid: +x, -x, +z or -z.
  engine::Vector3 GetRandomDirection();
  /// The first heading, turning clockwise from the current one in 45 degree steps, that is clear
  /// of buildings and walls together with both of its neighbours; the current heading if none.
  engine::Vector3 GetFreeDirection();
  /// Walks on as a pedestrian when the leader it followed is gone (nobody's size changes).
  void LeaveLostLeader();
  /// The contact check of a follower: recruits, takes or eats at most one thing it touches.
  void CheckContacts();
  /// Leash length for a leader's team size, metres.
  static float LeashFor(int leaderAmount);
  /// The facing of the person: its model's, or its own without a model.
  engine::Vector3 Facing() const;

  template <class V>
  void Visit(V& v) {
    v("sensorRange", sensorRange);
    v("isMoveFromRoad", isMoveFromRoad);
    v("_checkColliderTimerMax", _checkColliderTimerMax);
  }

 private:
  engine::Routine LostPause();
  void Wander(float dt);
  /// False when the person stopped following this step (lost, or killed).
  bool Follow(float dt);
  void UpdateHeldUp(float dt);
  void BecomePedestrian();
  void TurnOnRoad();
  int _teamId = -1;
  bool killed_ = false;
};
