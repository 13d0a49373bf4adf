#pragma once
#include "game/services/IAnalytics.h"

namespace QorNative::Analytics {

/// Where the game reaches its IAnalytics: the one the running engine provides (a test's double, the
/// local stand-in), else the SDK implementation ZolAnalytics.
class AnalyticsWrapper {
 public:
  /// The implementation in use; the SDK one is created on first access.
  static IAnalytics* Instance();
};

}  // namespace QorNative::Analytics
