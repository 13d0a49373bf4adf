#pragma once
#include <functional>
#include <string>

#include "game/services/zol/AdPosition.h"

namespace ZOL {

/// What a banner needs from the platform. Callbacks are raised on the main thread.
class IBannerAdBridge {
 public:
  virtual ~IBannerAdBridge() = default;
  virtual void Create(int pid, AdPosition adPosition) = 0;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void OnAdLoaded(std::function<void()> callback) = 0;
  virtual void OnAdClicked(std::function<void()> callback) = 0;
  virtual void OnAdError(std::function<void(const std::string& errorMessage)> callback) = 0;
};

}  // namespace ZOL
