#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JniListener.h"

namespace ZOL {

/// Implements the SDK's "com.zolapps.carp.video.ZolVideoListener": callbacks arrive on a Java
/// thread; the values of their Java arguments are read there, then the event is raised on the
/// main thread through Loom.
class VideoAdBridgeListenerProxy {
 public:
  /// The video's events; read and written on the main thread only.
  struct Events {
    std::function<void()> start, playable, click, close, completed;
    std::function<void(bool, bool)> end;
    std::function<void(int)> error;
  };
  explicit VideoAdBridgeListenerProxy(std::shared_ptr<Events> events);
  engine::JniObject object() const;

 private:
  std::unique_ptr<engine::JniListener> listener_;
};

}  // namespace ZOL
