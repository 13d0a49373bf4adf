#pragma once
#include "game/services/IADManager.h"

namespace QorNative::Ads {

/// Where the game reaches its IADManager: the one the running engine provides (a test's double, the
/// local stand-in), else the SDK implementation ZolAdManager.
class AdManagerWrapper {
 public:
  /// The implementation in use; the SDK one is created on first access.
  static IADManager* Instance();
};

}  // namespace QorNative::Ads
