#pragma once
#include "game/services/ISocial.h"

namespace QorNative::Social {

/// Where the game reaches its ISocial: the one the running engine provides (a test's double, the
/// local stand-in), else the SDK implementation ZolSocial.
class SocialWrapper {
 public:
  /// The implementation in use; the SDK one is created on first access.
  static ISocial* Instance();
};

}  // namespace QorNative::Social
