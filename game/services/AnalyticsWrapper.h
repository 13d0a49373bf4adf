#pragma once
#include <functional>

#include "game/services/IAnalytics.h"

namespace QorNative::Analytics {

/// Where the game reaches its IAnalytics: the installed implementation (the SDK one on devices),
/// else the local BaseAnalytics.
class AnalyticsWrapper {
 public:
  /// The implementation in use; created on first access.
  static IAnalytics* Instance();
  /// Installs the implementation the game talks to (null goes back to BaseAnalytics).
  static void SetProvider(std::function<IAnalytics*()> provider);

 private:
  static inline std::function<IAnalytics*()> provider_;
};

}  // namespace QorNative::Analytics
