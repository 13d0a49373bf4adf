#pragma once
#include "engine/core/Behaviour.h"

/// Shrinks a panel uniformly so that it fits inside its parent with a margin, never growing it:
/// a window laid out for a tall phone stays whole on a wide or square screen.
class UIFitInParent : public engine::Behaviour {
 public:
  float margin = 24.0f;  // canvas units kept free on every side

  /// The scale that fits a `size` panel into `parent` (at most 1).
  static float FitScale(float width, float height, float parentWidth, float parentHeight, float margin);

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

  template <class V>
  void Visit(V& v) {
    v("margin", margin);
  }

 private:
  void Fit();
};
