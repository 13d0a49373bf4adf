#pragma once
#include <functional>

#include "game/services/ISocial.h"

namespace QorNative::Social {

/// Where the game reaches its ISocial: the installed implementation (the SDK one on devices),
/// else the local BaseSocial.
class SocialWrapper {
 public:
  /// The implementation in use; created on first access.
  static ISocial* Instance();
  /// Installs the implementation the game talks to (null goes back to BaseSocial).
  static void SetProvider(std::function<ISocial*()> provider);

 private:
  static inline std::function<ISocial*()> provider_;
};

}  // namespace QorNative::Social
