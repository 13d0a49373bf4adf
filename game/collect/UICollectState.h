#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class UIFrameIndex;
}  // namespace engine
class UIRollNumber;

namespace CollectMode {

/// The collection city's panel: how much of the city is won (a bar and a rolling percentage),
/// back, the arrows between the collectable city and the locked one with its sign, the help
/// tips, and whether the camera looks at one building or the whole city.
class UICollectState : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> mProgressBarFill;  // filled horizontally, 0..1
  engine::Ref<UIRollNumber> mProgressNumber;
  engine::Ref<engine::GameObject> mBackButton;
  engine::Ref<engine::UIFrameIndex> mSwitchMode;  // 0 overview, 1 focused
  engine::Ref<engine::GameObject> mProgressBarRoot;
  engine::Ref<engine::GameObject> mLeftButton;
  engine::Ref<engine::GameObject> mRightButton;
  engine::Ref<engine::GameObject> mLockState;  // "locked" sign of the second city
  engine::Ref<engine::GameObject> mHelpTipsBar;

  static constexpr float kProgressSeconds = 0.5f;
  static constexpr float kHelpGrowSeconds = 0.5f;
  static constexpr int kTestUnlockCount = 10;
  static constexpr const char* kTestUnlockCommand = "testunlock";

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The bar and the number glide to the share of the city won.
  void UpdateCollectState();
  /// Arrows, bar and lock sign for the city shown.
  void UpdateSceneState();
  /// What the panel's buttons do, by button name.
  void OnButtonDown(const std::string& type);
  /// Developer command: ten random buildings won and waiting to be revealed, then revealed.
  void TestUnlock();

  template <class V>
  void Visit(V& v) {
    v("mProgressBarFill", mProgressBarFill);
    v("mProgressNumber", mProgressNumber);
    v("mBackButton", mBackButton);
    v("mSwitchMode", mSwitchMode);
    v("mProgressBarRoot", mProgressBarRoot);
    v("mLeftButton", mLeftButton);
    v("mRightButton", mRightButton);
    v("mLockState", mLockState);
    v("mHelpTipsBar", mHelpTipsBar);
  }
};

}  // namespace CollectMode
