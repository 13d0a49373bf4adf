#pragma once
#include <functional>
#include <string>

#include "game/services/zol/AdPosition.h"

namespace ZOL {

class IBannerAdBridge;

/// One banner unit of the SDK. Its events are raised on the main thread.
class BannerAd {
 public:
  BannerAd(int pid, AdPosition adPosition);
  ~BannerAd();
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  void LoadAd();
  void Show();
  void HideAd();

  std::function<void()> BannerAdLoaded;
  std::function<void()> BannerAdClicked;
  std::function<void(const std::string& errorMessage)> BannerAdError;

 private:
  IBannerAdBridge* bridge_;
};

}  // namespace ZOL
