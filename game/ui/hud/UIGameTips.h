#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class TeamData;

/// The banners of a match: the half-time countdown, thirty seconds left, the last five seconds,
/// the touch-to-move hint, and the news of the player's crowd (a rival beaten, a team out, a car
/// or building broken, the ring closing in). Each timed banner shows once per match.
class UIGameTips : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> mGameTimeLeft;
  engine::Ref<engine::GameObject> mHalfTimeLeft;
  engine::Ref<engine::GameObject> mReadyTime;
  engine::Ref<engine::GameObject> m30SRemaining;
  engine::Ref<engine::CanvasGroup> mFingerTips;
  engine::Ref<engine::GameObject> mBuildingOccupied;
  engine::Ref<engine::GameObject> mKillSomeOne;
  engine::Ref<engine::GameObject> mCarOccupied;
  engine::Ref<engine::GameObject> mWeedOutSomeOne;
  engine::Ref<engine::GameObject> mMoveToSafe;
  std::vector<std::string> _trigger;  // one-shot tips already shown this match

  void OnDangerAreaShow();
  void OnTeamWeekOut(TeamData* team);
  void OnTeamKilled(TeamData* team);
  void OnDemolishCar(engine::GameObject* car);
  void OnDemolishBuilding();

  /// The per-frame steps at `t` seconds left (public for tests).
  void Tick(float t, bool pointerDown);
  bool Fired(const std::string& name) const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Fire(const std::string& name) { _trigger.push_back(name); }
  engine::GameObject* Child(const char* name) const;
  void Pop(engine::GameObject* tip);
  void PopTeam(engine::GameObject* tip, const TeamData* team);
  engine::Text* HalfTimeLabel() const;
  bool started_ = false;
};
