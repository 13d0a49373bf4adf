#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TeamData;

/// One row of the final ranking: place, name, crowd, kills and the experience of that place.
class CellResultRankLine : public engine::Behaviour {
 public:
  static constexpr std::array<const char*, 4> _ranks{"st", "nd", "rd", "th"};

  engine::SpritePtr selectFrame;  // the player's own row
  engine::Ref<engine::Image> mIconCrown;
  engine::Ref<engine::Image> mIconDeath;
  engine::Ref<engine::Text> mRankText;
  engine::Ref<engine::Text> mNameText;
  engine::Ref<engine::Text> mChildText;
  engine::Ref<engine::Text> mKillText;
  engine::Ref<engine::Text> mRewardStarText;
  engine::Ref<engine::Image> mBgImage;

  /// Fills the row for place `rank` (from 0).
  void Init(int rank, const TeamData& teamData);

  template <class V>
  void Visit(V& v) {
    v("selectFrame", selectFrame);
    v("mIconCrown", mIconCrown);
    v("mIconDeath", mIconDeath);
    v("mRankText", mRankText);
    v("mNameText", mNameText);
    v("mChildText", mChildText);
    v("mKillText", mKillText);
    v("mRewardStarText", mRewardStarText);
    v("mBgImage", mBgImage);
  }
};
