#pragma once
#include <string>

namespace ZOL {

/// The SDK's share module: offers a saved screenshot to the device's share sheet.
class ZolShare {
 public:
  static void ShareScreenShot(const std::string& path);
};

}  // namespace ZOL
