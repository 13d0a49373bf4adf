#pragma once
#include <functional>

#include "game/services/IADManager.h"

namespace QorNative::Ads {

/// Where the game reaches its IADManager: the installed implementation (the SDK one on devices),
/// else the local BaseAdManager.
class AdManagerWrapper {
 public:
  /// The implementation in use; created on first access.
  static IADManager* Instance();
  /// Installs the implementation the game talks to (null goes back to BaseAdManager).
  static void SetProvider(std::function<IADManager*()> provider);

 private:
  static inline std::function<IADManager*()> provider_;
};

}  // namespace QorNative::Ads
