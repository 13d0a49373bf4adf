#pragma once
#include <cstdint>

namespace engine {

/// The frame clock. The main loop writes it; everything else reads it.
struct Time {
  static inline float deltaTime = 0.0f;  // scaled frame time (fixedDeltaTime inside FixedUpdate)
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1.0f;
  static inline float maximumDeltaTime = 0.3333333f;  // caps the fixed steps after a long frame
  static inline double time = 0.0;                    // game time since start (fixedTime inside FixedUpdate)
  static inline double fixedTime = 0.0;
  static inline double unscaledTime = 0.0;
  static inline double realtimeSinceStartup = 0.0;
  static inline uint64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;

  /// Back to zero (a new engine).
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
  }
};

}  // namespace engine
