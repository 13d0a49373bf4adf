#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JniListener.h"

namespace ZOL {

/// Implements the SDK's "com.zol.BannerListener" for one banner: each callback arrives on a Java
/// thread, its values are read there, and the event is raised on the main thread through Loom.
class BannerAdBridgeListenerProxy {
 public:
  /// The banner's events; read and written on the main thread only.
  struct Events {
    std::function<void()> loaded, clicked;
    std::function<void(const std::string&)> error;
  };
  explicit BannerAdBridgeListenerProxy(std::shared_ptr<Events> events);
  /// The Java listener object (empty without a Java VM).
  engine::JniObject object() const;

 private:
  std::unique_ptr<engine::JniListener> listener_;
};

}  // namespace ZOL
