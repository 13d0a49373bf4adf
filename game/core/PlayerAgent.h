#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/IAgent.h"
#include "game/core/TeamData.h"

namespace engine {
class CharacterController;
class Collider;
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine
class AgentModel;
class IDamageable;
class IPlayerInput;

/// The leader of one team: owns the crowd size, recruits pedestrians, takes followers from smaller
/// teams and eats leaders left without followers. Its followers live under `childRoot`.
class PlayerAgent : public engine::Behaviour, public IAgent {
 public:
  bool isAi = false;                             // navigation-agent movement instead of the character controller
  int amount = 1;                                // team size counting the leader
  int amountMax = 9999;                          // off-screen followers stop recruiting from this size on
  int killCount = 0;                             // enemy leaders eaten by this team
  engine::Ref<engine::GameObject> pushCollider;  // template of the pushing collider
  bool allowCheckBuilding = true;
  engine::Vector3 moveDir = engine::Vector3::zero;  // smoothed heading, not normalised
  float speed = 0.0f;                               // metres per second
  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::NavMeshAgent> agent;
  std::shared_ptr<TeamData> teamData;  // bound by the registry
  bool isDeath = false;
  engine::Ref<AgentModel> agentModel;
  engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
  float damageDestroyChildCD = 0.0f;            // seconds before the ring or police may take another follower
  std::array<engine::Collider*, 3> _results{};  // contact sensor buffer, valid during a query only
  std::array<engine::Collider*, 1> _buildings{};
  engine::Vector3 lastPosition = engine::Vector3::zero;  // followers steer to it
  engine::Ref<engine::Transform> childRoot;              // parent of every follower
  float sensorRange = 3.0f;                              // metres
  bool isLockState = false;
  bool isPauseOrStop = false;
  bool isAllowMoveOnLocked = false;
  bool isInSafeArea = true;

  void Awake() override;
  void Start() override;
  /// Moves under the input, then senses what the leader touches.
  void Update() override;
  /// Damages the building or car in front of the crowd and carries the pushing collider along.
  void FixedUpdate() override;
  void OnDestroy() override;

  // IAgent
  bool isMoving() const override { return true; }
  int teamId() const override { return _teamId; }
  void set_teamId(int id) override { _teamId = id; }
  AgentType agentType() const override { return AgentType::Leader; }
  void Shoot(engine::GameObject* target, std::function<void()> shootComplete, bool lockState,
             bool playAnimation) override;
  void Hurt(engine::GameObject* from, std::function<void()> hurtComplete) override;
  void SetLockState(bool pause) override;

  /// AI teams always; team 0 once the player has touched the screen.
  bool IsUserReady() const;
  /// The steering source on the same object, or null.
  IPlayerInput* playerInput() const;

  /// Sets the team, layer, model and name, and registers with the registry.
  void Init(int teamId, const engine::GameObject* model, const std::string& name);
  /// Recruits a pedestrian, or takes a follower from a strictly smaller team.
  void AddNpc(engine::GameObject* npc, bool popNumber, bool effect);
  /// Changes the team size and what follows it (team record, obstacle radius).
  void AddAmount(int number);
  /// Eats an enemy leader that has no followers left.
  void KillPlayer(engine::GameObject* leader);
  /// Caught by the police: removed only when no follower is left.
  void KillSelf();
  /// Counts only while the match runs.
  void AddKillCount(int count);
  /// Removes up to `count` followers in child order; false when there are none.
  bool RemoveChild(int count, bool playEffect);
  /// Empties the team record, hides the leader.
  void DestroySelf();
  /// Asks the safe ring about the leader's position; also runs down `damageDestroyChildCD`.
  void CheckInSafeArea();

  /// Navigation obstacle radius for a team size, metres.
  static float ObstacleRadiusFor(int amount);
  /// Followers that join in on a building or car each physics step, for `followers` followers.
  static int DamagePicksFor(int followers);
  /// The contact sensor: takes or eats at most one thing; true when something was taken.
  bool SenseContacts();
  /// The contact rule shared by the leader's sensor and its followers': the hits are examined in
  /// order until one counts, a pedestrian or enemy follower (whatever AddNpc decides) or a
  /// smaller leader (whether or not it is eaten). True when one counted.
  bool TakeFirstContact(engine::Collider* const* hits, int count);
  /// The building or car in reach, or null.
  IDamageable* FindDamageable();
  /// The pushing collider's clone, once the leader has started.
  engine::GameObject* pushColliderClone() const { return _pushCollider.get(); }

  template <class V>
  void Visit(V& v) {
    v("isAi", isAi);
    v("amountMax", amountMax);
    v("pushCollider", pushCollider);
    v("allowCheckBuilding", allowCheckBuilding);
    v("speed", speed);
    v("sensorRange", sensorRange);
  }

 private:
  void Move(IPlayerInput* input);
  void DamageTarget(IDamageable* target);
  int _teamId = -1;
  uint32_t damageMask_ = 0;  // layers "Building" and "Car"
  engine::Ref<engine::Component> playerInput_;
  engine::Ref<engine::GameObject> _pushCollider;  // the clone that follows the leader
};
