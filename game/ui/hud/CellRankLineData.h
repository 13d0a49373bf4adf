#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"

class TeamData;

/// One row of the live rank list: place, name and crowd size in the team's colour.
class CellRankLineData : public engine::Behaviour {
 public:
  static constexpr std::array<const char*, 4> RankTitle{"st", "nd", "rd", "th"};

  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::UIFrameIndex> mBgFrame;  // frame 1 for the player's team

  void Init(int index, const TeamData& team);
  void Init(int index, const std::string& name, int childCount, const engine::Color& color, bool isPlayer);

  template <class V>
  void Visit(V& v) {
    v("rankText", rankText);
    v("countText", countText);
    v("nameText", nameText);
    v("mBgFrame", mBgFrame);
  }
};
