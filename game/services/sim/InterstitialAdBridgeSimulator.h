#pragma once
#include <map>

#include "game/services/zol/IInterstitialAdBridge.h"

/// Desktop interstitials: a fill is ready after the configured time; a show covers the screen
/// with the simulator's interstitial until its close button; a show before the fill fails.
class InterstitialAdBridgeSimulator : public ZOL::IInterstitialAdBridge {
 public:
  void Create(int pid) override { units_[pid]; }
  void Fill(int pid) override;
  void Show(int pid) override;
  void Destroy(int pid) override { units_.erase(pid); }
  void OnAdDismissed(int pid, std::function<void()> c) override { units_[pid].dismissed = std::move(c); }
  void OnAdPresent(int pid, std::function<void()> c) override { units_[pid].present = std::move(c); }
  void OnAdClicked(int pid, std::function<void()> c) override { units_[pid].clicked = std::move(c); }
  void OnAdShowError(int pid, std::function<void(int)> c) override { units_[pid].showError = std::move(c); }

  /// The code of a show before any fill was ready.
  static constexpr int kNotFilled = 1;

 private:
  struct Unit {
    bool filling = false, filled = false;
    std::function<void()> dismissed, present, clicked;
    std::function<void(int)> showError;
  };
  std::map<int, Unit> units_;
};
