#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/services/IADManager.h"
#include "game/utils/SingletonBehaviour.h"

namespace ZOL {
class BannerAd;
class InterstitialAd;
class VideoAd;
}  // namespace ZOL

namespace QorNative::Ads {

/// Advertising through the SDK: one banner, one interstitial and one rewarded video unit, each
/// only when the SDK settings enable its kind. SDK errors are logged, never shown to the player.
class ZolAdManager : public QorUtils::SingletonBehaviour<ZolAdManager>, public IADManager {
 public:
  /// Placement ids of the three units (banner, interstitial, video: consecutive).
  static constexpr int BANNER_PID = 1001;
  static constexpr int INTERSTITIAL_PID = 1002;
  static constexpr int VIDEO_PID = 1003;

  ZolAdManager();
  ~ZolAdManager() override;

  void Init() override;
  void LoadBannerAd() override;
  void LoadFullscreenAd() override;
  void LoadRewardVideoAd() override;
  void ShowBannerAd() override;
  void HideBannerAd() override;
  void ShowFullscreenAd() override;
  void ShowFullscreenAd(std::function<void()> callback) override;
  void ShowRewardVideoAd() override;
  void ShowRewardVideoAd(std::function<void(bool)> callback) override;
  bool IsRewardVideoReady() override;

  /// Adds a listener for video starts; the token removes it again.
  int OnVideoStart(std::function<void()> action);
  void OffVideoStart(int token);
  /// Adds a listener for video closes (true when rewarded); the token removes it again.
  int OnVideoClose(std::function<void(bool)> action);
  void OffVideoClose(int token);

  std::unique_ptr<ZOL::BannerAd> bannerAd;
  std::unique_ptr<ZOL::InterstitialAd> interstitialAd;
  std::unique_ptr<ZOL::VideoAd> videoAd;
  bool hasInited = false;
  bool isBannerAdLoaded = false;
  int loadBannerCount = 0;  // failures since the last explicit load request
  bool isBannerReadyToShow = false;
  bool isShowingInterstitialAD = false;
  bool hasVideoRewarded = false;
  std::vector<std::pair<int, std::function<void()>>> onVideoStart;
  std::vector<std::pair<int, std::function<void(bool)>>> onVideoClose;
  std::function<void()> onFullscreenClose;

  /// Banner loads after a failure while fewer than this many failures came in a row.
  static constexpr int kBannerRetries = 2;

 private:
  void SetupAllAd();
  void SetupVideo();
  void SetupInterstitial();
  void SetupBanner();
  void CallVideoClose(bool rewarded);
  int nextToken_ = 1;
};

}  // namespace QorNative::Ads
