#pragma once
#include <functional>

namespace QorNative::Ads {

/// The game's view of advertising; the SDK or a local stand-in answers.
class IADManager {
 public:
  virtual ~IADManager() = default;
  virtual void Init() = 0;
  virtual void LoadBannerAd() = 0;
  virtual void LoadFullscreenAd() = 0;
  virtual void LoadRewardVideoAd() = 0;
  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  virtual void ShowFullscreenAd() = 0;
  /// `callback` runs when the interstitial closes or fails to show.
  virtual void ShowFullscreenAd(std::function<void()> callback) = 0;
  virtual void ShowRewardVideoAd() = 0;
  /// `callback(rewarded)` runs when the video closes; true only when it played to the end.
  virtual void ShowRewardVideoAd(std::function<void(bool)> callback) = 0;
  virtual bool IsRewardVideoReady() = 0;
};

}  // namespace QorNative::Ads
