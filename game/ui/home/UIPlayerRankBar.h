#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/ui/kit/UIImageFlyTo.h"

/// The rank bar at the top of the home screen. When it comes up it moves the experience earned
/// in the last match into the player's experience, lets stars fly into the bar and fills it;
/// a full bar raises the rank (one rank per fill, popping the icon) and refills with the rest,
/// and the rank-up window opens after the last fill. Touches are blocked while it animates.
class UIPlayerRankBar : public engine::Behaviour {
 public:
  static constexpr int kMaxStars = 20;
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kStartRefreshDelay = 0.5f;
  static constexpr float kIconPopSeconds = 0.5f;
  static constexpr float kStarSoundGap = 0.1f;

  engine::Ref<engine::Text> mRankText;
  engine::Ref<engine::Slider> sliderBg;  // jumps to the new fill at once
  engine::Ref<engine::Slider> slider;    // glides to the new fill
  engine::Ref<engine::UIAtlasFrame> atlasFrame;
  engine::Ref<UIImageFlyTo> imageFlyTo;  // stars into the bar
  bool levelUpFlag = false;              // a rank was gained in the running sequence
  int preUserRank = 0;                   // the rank when the bar came up

  /// Refresh(false).
  void Refresh();
  /// Redraws the caption, icon and sliders; unless `init`, also locks touches and, when the
  /// fill ends, levels up, opens the rank-up window or announces the end.
  void Refresh(bool init);
  /// One rank up when the experience fills the current rank.
  void CheckLevelUp();
  /// Saves, unblocks touches and shows the old and the new rank.
  void OpenLevelUpWindow();
  /// The caption of rank level `rank` (from 0), as the player reads it: "RANK 1" for 0.
  static std::string RankCaption(int rank);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("mRankText", mRankText);
    v("sliderBg", sliderBg);
    v("slider", slider);
    v("atlasFrame", atlasFrame);
    v("imageFlyTo", imageFlyTo);
  }

 private:
  void OnFillComplete(int e, int m);
  void LockTouch();
  void UnlockTouch();
  void ReleaseAllLocks();
  engine::Routine StarSounds(int count);
  engine::Routine DelayedRefresh(float seconds);
  engine::Routine LevelUpPop();

  // Fills and icon pops overlap (the fill of the bar's creation with the one of its start), so
  // the blocker stays up until the last of them ends rather than the first.
  int touchLocks_ = 0;
  engine::Vector3 iconScale_ = engine::Vector3::one;
};
