#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class TeamData;

/// The end of a finished match: the ranking, the coins and experience paid, and a video that
/// doubles the experience. Everything it pays is saved as it opens.
class UIGameResult : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> mTextTitle;
  engine::Ref<engine::GameObject> mTeamList;  // the rows, with a group animation
  engine::Ref<engine::Text> mRewardText;      // scene text
  engine::Ref<engine::Text> mBonusRewardText;
  int rewardExp = 0;

  /// What a match pays: coins for `people` with an income upgrade of `incomeLevel`, and the
  /// bonus line (empty when there is no bonus).
  static int Coins(int people, int incomeLevel);
  static std::string BonusText(int people, int incomeLevel);
  /// The player's place from 0 in the ranking, or -1 without a player team.
  static int PlaceOf(const std::vector<std::shared_ptr<TeamData>>& teams);

  void Init();
  void OnButtonDown(const std::string& type);
  void AnimateExit();

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("mTextTitle", mTextTitle);
    v("mTeamList", mTeamList);
    v("mRewardText", mRewardText);
    v("mBonusRewardText", mBonusRewardText);
  }

 private:
  void FillRows();
  void Pay();
  void Close();
  bool closing_ = false;
  bool videoAsked_ = false;
};
