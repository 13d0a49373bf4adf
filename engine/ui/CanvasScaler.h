#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

/// How a canvas turns canvas units into pixels: the layouts are made for a reference
/// resolution, and the screen is matched on width and height blended in log space, so a screen
/// twice as wide and half as tall as the reference keeps a scale of 1 at a match of 0.5.
class CanvasScaler final : public Behaviour {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height

  /// Pixels per canvas unit for a screen of the given size.
  float ScaleFor(float screenWidth, float screenHeight) const;
  /// The same rule as a free function (tests, tools).
  static float Scale(const Vector2& reference, float match, float screenWidth, float screenHeight);

  template <class V>
  void Visit(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }
};

}  // namespace engine
