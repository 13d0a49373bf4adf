#pragma once
#include <array>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/IAgent.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine
class AgentModel;

/// A police officer of the danger zone: guards the spot where it appeared or patrols the roads,
/// and catches followers and lone leaders that stand outside the safe ring.
class PoliceAgent : public engine::Behaviour, public IAgent {
 public:
  bool isLockState = false;
  bool isInSafeArea = true;
  float sensorRange = 1.0f;  // catch radius, metres
  engine::Vector3 targetPos = engine::Vector3::zero;
  float speed = 3.5f;            // navigation speed, metres per second
  float checkColliderCD = 0.0f;  // seconds before the next catch attempt
  engine::Ref<AgentModel> agentModel;
  engine::Ref<engine::NavMeshAgent> agent;    // off until Init
  engine::Ref<engine::Transform> dangerRing;  // red ground ring of the catch radius
  bool isPauseOrStop = false;
  std::array<engine::Collider*, 3> _results{};
  bool isMoveFromRoad = false;                              // patrols the road graph instead of guarding its post
  float updateLogicCD = 0.5f;                               // seconds to the next choice of destination
  engine::Vector3 monitorPosition = engine::Vector3::zero;  // centre of the guarded area
  float monitorRadius = 3.0f;                               // metres
  float inSafeTime = 0.0f;                                  // seconds spent inside the next safe circle

  void Awake() override;
  /// Guards or patrols, turns out of the ring, catches, and leaves the next safe circle.
  void Update() override;

  // IAgent
  bool isMoving() const override;
  int teamId() const override { return _teamId; }
  void set_teamId(int) override {}  // police belong to no team
  AgentType agentType() const override { return AgentType::Wondering; }
  void Shoot(engine::GameObject*, std::function<void()>, bool, bool) override {}
  void Hurt(engine::GameObject*, std::function<void()>) override {}
  void SetLockState(bool pause) override;

  /// Switches the navigation agent on, dresses the officer and picks its first destination.
  void Init(const engine::GameObject* model, float sensorRange);
  /// Leaves the registry's police list and is destroyed.
  void DestorySelf();
  /// Picks the next navigation destination: outward inside the ring, else along the roads or
  /// around the post.
  void UpdateTarget();
  /// Catches at most one follower or lone leader in reach; true when something was caught.
  bool CheckCatch();

  template <class V>
  void Visit(V& v) {
    v("speed", speed);
    v("sensorRange", sensorRange);
    v("dangerRing", dangerRing);
    v("monitorRadius", monitorRadius);
  }

 private:
  /// The navigation agent when it can take orders (enabled and on the mesh), else null.
  engine::NavMeshAgent* ActiveAgent() const;
  void ShowDangerRing();
  int _teamId = -1;
  bool offMeshLogged_ = false;
};
