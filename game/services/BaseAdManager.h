#pragma once
#include <functional>

#include "game/services/IADManager.h"
#include "game/utils/SingletonBehaviour.h"

namespace QorNative::Ads {

/// Advertising without the SDK: every call is answered locally, rewarded videos always reward.
/// A plain interstitial request opens a local full-screen test window instead.
class BaseAdManager : public QorUtils::SingletonBehaviour<BaseAdManager>, public IADManager {
 public:
  void Init() override {}
  void LoadBannerAd() override {}
  void LoadFullscreenAd() override {}
  void LoadRewardVideoAd() override {}
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  /// Opens the test window and pauses the music until its button is pressed.
  void ShowFullscreenAd() override;
  void ShowFullscreenAd(std::function<void()> callback) override;
  void ShowRewardVideoAd() override {}
  void ShowRewardVideoAd(std::function<void(bool)> callback) override;
  bool IsRewardVideoReady() override { return true; }

  /// The test window's button: closes the window and resumes the music.
  void PressTestWindowButton();
  bool isTestWindowOpen() const { return isTestWindowOpen_; }

  /// The test window as drawn: title, button text and size, and the button's share of the screen.
  static constexpr const char* kTestWindowTitle = "窗口";
  static constexpr const char* kTestWindowButton = "开始";
  static constexpr int kTestWindowFontSize = 32;
  static constexpr float kTestWindowButtonMin = 0.1f;  // of the screen, each side
  static constexpr float kTestWindowButtonMax = 0.9f;

  /// Music control while the window is open (the audio service sets these).
  std::function<void()> pauseMusic;
  std::function<void()> resumeMusic;

 private:
  bool isTestWindowOpen_ = false;
};

}  // namespace QorNative::Ads
