#pragma once

namespace engine {

/// Size of the game's screen in pixels: the drawable size of the window when there is one, the
/// configured size headless (so that on-screen tests give the same answers in both modes).
class Screen {
 public:
  /// Sets the size; the platform layer calls it on start and on every resize.
  static void SetSize(int width, int height);
  /// Width in pixels (at least 1).
  static int width() { return width_; }
  /// Height in pixels (at least 1).
  static int height() { return height_; }

 private:
  // The portrait window the game opens by default.
  static inline int width_ = 540;
  static inline int height_ = 960;
};

}  // namespace engine
