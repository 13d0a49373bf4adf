#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/kit/UIImageFlyTo.h"

/// The window that greets the player before every match: the name field, the best crowd so far,
/// the two start buttons, the skin shop, the collection city with its new-buildings badge, and
/// the settings panel. It closes itself through its pop animation when the match starts.
class UIHome : public engine::Behaviour {
 public:
  /// Longest name the field takes, in characters; also what a stored name is cut to on screen.
  static constexpr int kNameLimit = 16;
  /// Shown in the empty name field while the player still has the default name.
  static constexpr const char* kDefaultNamePlaceholder = "大哥请留名...";
  /// Followers the start-bigger video gives the leader.
  static constexpr int kStartBiggerFollowers = 10;
  /// Seconds a new building's picture flies to the collect button.
  static constexpr float kPictureFlySeconds = 0.8f;

  engine::Ref<engine::Text> highScoreText;
  engine::Ref<engine::InputField> nameField;  // its placeholder is the child "Placeholder"
  engine::Ref<engine::Image> mTitleLogo;
  engine::Ref<engine::GameObject> mRewardPeople;   // hidden with the logo during the skin preview
  engine::Ref<engine::GameObject> mLockTouchMask;  // hidden at start
  engine::Ref<engine::Button> mButtonCollect;      // its first child is the new-buildings badge
  engine::Ref<engine::GameObject> mTipsFinger;     // shown once, the first time buildings wait
  engine::Ref<UIImageFlyTo> mImageFly;             // sends the new buildings' pictures to the button
  engine::Ref<engine::GameObject> mSettingPanel;   // opened and closed by the "settings" button
  std::vector<int> _cacheListBuildingCollect;      // found newly unlocked in this check

  /// A stored or typed name made fit for the field: valid UTF-8 without control characters,
  /// at most kNameLimit characters.
  static std::string SaneName(const std::string& name);

  void OnButtonDown(const std::string& type);
  /// The player finished editing the name field.
  void OnChangedName(const std::string& name);
  /// The skin preview opened (true) or closed: the title makes room for it.
  void OnChangeTitleVisible(bool state);
  /// Lights the collect badge for buildings collapsed in matches since the last look.
  void OnCheckCollectState();
  /// Plays the pop exit animation.
  void Close();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  template <class V>
  void Visit(V& v) {
    v("highScoreText", highScoreText);
    v("nameField", nameField);
    v("mTitleLogo", mTitleLogo);
    v("mRewardPeople", mRewardPeople);
    v("mLockTouchMask", mLockTouchMask);
    v("mButtonCollect", mButtonCollect);
    v("mTipsFinger", mTipsFinger);
    v("mImageFly", mImageFly);
    v("mSettingPanel", mSettingPanel);
  }

 private:
  void ShowName();
  void OpenSkinShop();
  void StartBigger();
  void OnStartBiggerVideo(bool watched);
  void StartGame();
  void FlyBuildingPictures();
  void PunchCollectButton();
  engine::GameObject* Badge() const;

  bool starting_ = false;    // the match is on its way: later presses change nothing
  bool videoAsked_ = false;  // one start-bigger video at a time
};
