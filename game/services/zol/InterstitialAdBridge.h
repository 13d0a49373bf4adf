#pragma once
#include "game/services/zol/IInterstitialAdBridge.h"

namespace ZOL {

/// The interstitial bridge in use, and the one for builds without the SDK: it does nothing and
/// never calls back.
class InterstitialAdBridge : public IInterstitialAdBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IInterstitialAdBridge* Instance();
  void Create(int) override {}
  void Fill(int) override {}
  void Show(int) override {}
  void Destroy(int) override {}
  void OnAdDismissed(int, std::function<void()>) override {}
  void OnAdPresent(int, std::function<void()>) override {}
  void OnAdClicked(int, std::function<void()>) override {}
  void OnAdShowError(int, std::function<void(int)>) override {}
};

}  // namespace ZOL
