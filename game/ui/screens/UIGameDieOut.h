#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class TeamData;

/// The player's leader was beaten: who did it, the player's place and the one experience point.
class UIGameDieOut : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> mTeamName;
  engine::Ref<engine::Text> mYouRank;
  engine::Ref<engine::Text> mRewardStarText;

  /// The beaten player's place from 1: one behind every team still in the match.
  static int PlaceOf(const std::vector<std::shared_ptr<TeamData>>& teams);

  void Init(int killTeamId);
  void OnButtonDown(const std::string& type);

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("mTeamName", mTeamName);
    v("mYouRank", mYouRank);
    v("mRewardStarText", mRewardStarText);
  }

 private:
  bool closing_ = false;
};
