#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/UIPopTextArea.h"

class TeamData;

/// The match HUD: the clock, the player's kills and the floating crowd numbers.
class UIGameMain : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Text> killText;
  engine::Ref<UIPopTextArea> popTextArea;
  engine::Ref<engine::GameObject> damageEffect;  // hidden when the HUD is made

  /// The clock as shown for `leftTime` seconds left, and whether it shows red.
  static std::string ClockText(float leftTime);
  static bool ClockIsRed(float leftTime);

  void OnPlayerGetFollower(engine::GameObject* follower);
  void OnPlayerKillFollower(engine::GameObject* follower);
  void OnPlayerKillOtherTeam(TeamData* team);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("timerText", timerText);
    v("killText", killText);
    v("popTextArea", popTextArea);
    v("damageEffect", damageEffect);
  }

 private:
  int shownKills_ = -1;
  int shownSeconds_ = -1;
};
