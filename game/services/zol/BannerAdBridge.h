#pragma once
#include "game/services/zol/IBannerAdBridge.h"

namespace ZOL {

/// The banner bridge in use, and the one for builds without the SDK: it does nothing and never
/// calls back.
class BannerAdBridge : public IBannerAdBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IBannerAdBridge* Instance();
  void Create(int, AdPosition) override {}
  void Load() override {}
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
  void OnAdLoaded(std::function<void()>) override {}
  void OnAdClicked(std::function<void()>) override {}
  void OnAdError(std::function<void(const std::string&)>) override {}
};

}  // namespace ZOL
