#pragma once
#include <functional>

#include "engine/platform/JniObject.h"

namespace engine {

/// The Android activity that hosts the game, as the engine's Java player publishes it.
class JniActivity {
 public:
  /// The static field "currentActivity" of the engine's Java player class.
  static JniObject Current();
  /// The activity's application context.
  static JniObject ApplicationContext();
  /// Runs `action` on the activity's UI thread ("runOnUiThread"); false when it cannot be posted.
  static bool RunOnUiThread(std::function<void()> action);

  static constexpr const char* kPlayerClass = "tagalong.engine.GamePlayer";
};

}  // namespace engine
