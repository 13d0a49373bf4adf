#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/hud/CellRankLineData.h"

/// The live rank list: the three biggest teams, and the player's team below them when it is not
/// among them. Every crowd-size change re-sorts the registry's teams, which the result relies on.
class UIPlayerRankList : public engine::Behaviour {
 public:
  /// The scene's list (null when it has none).
  static UIPlayerRankList* Instance() { return instance_.get(); }

  std::vector<engine::Ref<CellRankLineData>> rankLinesData;  // places 1 to 3
  engine::Ref<CellRankLineData> playerLineData;              // may be absent
  int playerRankIndex = 0;
  std::array<int, 3> cacheRankTeam{-1, -1, -1};

  /// A team's crowd size changed: sort the teams and redraw.
  void OnLeaderChildrenUpdate(int teamID, int increase);
  void Redraw();

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("rankLinesData", rankLinesData);
    v("playerLineData", playerLineData);
  }

 private:
  static inline engine::Ref<UIPlayerRankList> instance_;
};
