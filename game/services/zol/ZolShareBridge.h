#pragma once
#include "game/services/zol/IZolShareBridge.h"

namespace ZOL {

/// The share bridge in use, and the desktop one, which shares nothing.
class ZolShareBridge : public IZolShareBridge {
 public:
  /// The bridge the running engine provides, else the do-nothing one.
  static IZolShareBridge* Instance();
  void ShareScreenShot(const std::string&) override {}
};

}  // namespace ZOL
