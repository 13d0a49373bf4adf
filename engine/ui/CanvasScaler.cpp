/*
 * Computes pixels per canvas unit by blending the width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler);

float CanvasScaler::Scale(const Vector2& reference, float match, float w, float h) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || w <= 0.0f || h <= 0.0f) return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float logW = std::log2(w / reference.x), logH = std::log2(h / reference.y);
  // Ratios of 4 and 1 have logs 2 and 0, so a match of 0.5 gives 2, where a plain average would
  // give 2.5.
  return std::exp2(logW + (logH - logW) * m);
}

float CanvasScaler::ScaleFor(float w, float h) const { return Scale(referenceResolution, matchWidthOrHeight, w, h); }

}  // namespace engine
