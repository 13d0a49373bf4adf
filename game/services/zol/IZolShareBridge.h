#pragma once
#include <string>

namespace ZOL {

/// What the share module needs from the platform.
class IZolShareBridge {
 public:
  virtual ~IZolShareBridge() = default;
  virtual void ShareScreenShot(const std::string& path) = 0;
};

}  // namespace ZOL
