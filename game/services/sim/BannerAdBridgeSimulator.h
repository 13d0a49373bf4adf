#pragma once
#include "game/services/zol/IBannerAdBridge.h"

/// The desktop banner: a load answers after the configured time, a shown banner is the
/// simulator's strip at the bottom of the screen.
class BannerAdBridgeSimulator : public ZOL::IBannerAdBridge {
 public:
  void Create(int, ZOL::AdPosition) override {}
  void Load() override;
  void Show() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  void OnAdLoaded(std::function<void()> c) override { loaded_ = std::move(c); }
  void OnAdClicked(std::function<void()> c) override { clicked_ = std::move(c); }
  void OnAdError(std::function<void(const std::string&)> c) override { error_ = std::move(c); }

 private:
  std::function<void()> loaded_, clicked_;
  std::function<void(const std::string&)> error_;
  bool loading_ = false;
};
