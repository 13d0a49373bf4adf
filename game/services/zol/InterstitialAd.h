#pragma once
#include <functional>

namespace ZOL {

class IInterstitialAdBridge;

/// One full-screen interstitial unit of the SDK. Its events are raised on the main thread.
class InterstitialAd {
 public:
  explicit InterstitialAd(int pid);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  /// Preloads the ad.
  void FillAd();
  void ShowAd();

  std::function<void()> InterstitialAdDismissed;
  std::function<void()> InterstitialAdPresent;
  std::function<void()> InterstitialAdClicked;
  std::function<void(int errorCode)> InterstitialAdShowError;

 private:
  int pid_;
  IInterstitialAdBridge* bridge_;
};

}  // namespace ZOL
