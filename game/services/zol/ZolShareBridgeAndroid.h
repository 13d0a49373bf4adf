#pragma once
#include "game/services/zol/IZolShareBridge.h"

namespace ZOL {

/// Sharing on Android: "com.share.ZolShare", called on the UI thread.
class ZolShareBridgeAndroid : public IZolShareBridge {
 public:
  void ShareScreenShot(const std::string& path) override;
};

}  // namespace ZOL
