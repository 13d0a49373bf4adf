#pragma once
#include "engine/math/Color.h"

namespace engine {

/// Scene-wide lighting: hemispheric ambient between sky and ground colours, and linear distance fog.
/// The defaults are the game's soft pastel daylight.
struct RenderSettings {
  static inline Color ambientSkyColor{0.64f, 0.66f, 0.74f, 1.0f};
  static inline Color ambientGroundColor{0.58f, 0.55f, 0.58f, 1.0f};
  static inline bool fog = true;
  static inline Color fogColor{0.80f, 0.88f, 0.96f, 1.0f};
  static inline float fogStartDistance = 40.0f;  // metres from the camera
  static inline float fogEndDistance = 160.0f;   // metres; fully fogged beyond

  /// Back to the defaults (between tests and scenes).
  static void Reset() {
    ambientSkyColor = Color(0.64f, 0.66f, 0.74f, 1.0f);
    ambientGroundColor = Color(0.58f, 0.55f, 0.58f, 1.0f);
    fog = true;
    fogColor = Color(0.80f, 0.88f, 0.96f, 1.0f);
    fogStartDistance = 40.0f;
    fogEndDistance = 160.0f;
  }
};

}  // namespace engine
