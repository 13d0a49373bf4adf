#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JniListener.h"

namespace ZOL {

/// Implements the SDK's "com.zol.InterstitialListener" for one interstitial unit: callbacks
/// arrive on a Java thread and are raised on the main thread through Loom.
class InterstitialAdBridgeListenerProxy {
 public:
  /// The unit's events; read and written on the main thread only.
  struct Events {
    std::function<void()> dismissed, present, clicked;
    std::function<void(int)> showError;
  };
  explicit InterstitialAdBridgeListenerProxy(std::shared_ptr<Events> events);
  engine::JniObject object() const;

 private:
  std::unique_ptr<engine::JniListener> listener_;
};

}  // namespace ZOL
