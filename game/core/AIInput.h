#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/IPlayerInput.h"
#include "game/world/PathManager.h"

class AgentModel;
class BhvFSM;
class IBuildingTarget;
class NpcAgent;
class PlayerAgent;

/// Steers an enemy leader: publishes a navigation target chosen by a small state machine that
/// hunts pedestrians, roams the roads once the crowd is large, attacks buildings, flees from a
/// team that took a follower, chases a team it took from and runs back into the safe ring.
class AIInput : public engine::Behaviour, public IPlayerInput {
 public:
  enum class State { Wait = 0, Searching = 1, Seek = 2, Escape = 3, FindSafeArea = 4 };
  enum class Difficult { EASY = 0, NORMAL = 1, HARD = 2 };

  /// The behaviour switches of one level.
  struct AIConfig {
    bool searchBuilding = true;
    bool searchNpc = true;  // else it walks to random points
    bool searchPlayer = false;
    bool seek = true;           // chases a team it has taken from
    bool escape = true;         // flees from a team that took from it
    float seekTimeMax = 5.0f;   // seconds on one target
    float reactionTime = 0.5f;  // seconds between searches
    float searchBuildingProbability = 0.1f;
  };

  /// The state names in enumeration order.
  static const char* StateName(State s);

  engine::Ref<BhvFSM> FSM;  // added to this object in Awake
  engine::Ref<AgentModel> model;
  float fakeAddNpcTimer = 0.0f;  // seconds toward the next free follower
  AIConfig AISetting;
  Difficult difficult = Difficult::EASY;
  engine::Vector3 velocity = engine::Vector3::zero;  // always zero: the navigation agent walks
  engine::Vector3 targetPos = engine::Vector3::zero;
  engine::Ref<NpcAgent> lockedNpc;
  engine::Ref<PlayerAgent> lockedPlayer;  // fled from in Escape, chased in Seek
  engine::Ref<PlayerAgent> playerAgent;   // the leader this controller steers
  std::optional<PathManager::Point> lockedPoint;
  engine::Ref<engine::Component> lockBuilding;  // a component implementing IBuildingTarget
  float searchTime = 0.0f;
  int lastLockPointId = -1;
  float inFindSafeAreaTimer = 0.0f;
  float escapeTimer = 0.0f;

  void Awake() override;
  void Update() override;

  /// Stores the level and applies its switches.
  void SetAILevel(Difficult level);

  // IPlayerInput
  bool IsMoving() const override { return true; }
  float Angle() const override { return 0.0f; }
  engine::Vector3 Velocity() const override { return velocity; }
  engine::Vector3 TargetPos() const override { return targetPos; }
  /// The AI plans anew every frame; there is no drag to forget.
  void ResetCtrl() override {}

  // Messages from the team's followers.
  void OnHurtByWeedOut(engine::Vector3 position);
  void OnHurtByOtherPlayer(PlayerAgent* player);
  void OnEatOtherPlayer(PlayerAgent* player);

  // State hooks, called by the state machine by name.
  void OnWaitEnter();
  void OnWaitUpdate();
  void OnWaitExit();
  void OnSearchingEnter();
  void OnSearchingUpdate();
  void OnSeekUpdate();
  void OnFindSafeAreaEnter();
  void OnFindSafeAreaUpdate();
  void OnEscapeEnter();
  void OnEscapeUpdate();

  /// Nearest walking pedestrian of the city (`range` <= 0) or nearest person within `range` metres.
  NpcAgent* GetCloseNpc(float range) const;
  /// Weakest building within `range` metres that this crowd can hope to break.
  engine::Component* GetCloseBuilding(float range) const;
  /// Seconds between searches and free-follower period (0: none) for a level and crowd size.
  static float FakeFollowerPeriod(Difficult level, int amount);

  void ChangeState(State s);
  bool IsState(State s) const;

 private:
  IBuildingTarget* building() const;
  int amount() const;
  engine::Vector3 position() const;
  bool LeaderInSafeArea() const;
  void TickFakeFollowers();
  void LockRoadPoint();
  bool ServeLockedTarget();

  // Looked up once: the searches and the escape probe ask for them many times a second.
  uint32_t buildingMask_ = 0;
  uint32_t obstacleMask_ = 0;  // buildings and walls
};
