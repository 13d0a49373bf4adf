#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"

namespace engine {
class RectTransform;
}  // namespace engine

/// Dims an image everywhere but a circle that follows `root`: the minimap's overlay keeps the
/// boundary clear. It draws its Image with the "UI/CircleMask" material turned inside out, and each
/// frame, after the root has moved, gives the material the root's centre and size as fractions of
/// the image. The hole's radius is `kLengthRate` of the root's size, so a root whose rect is
/// 1 / (2 x kLengthRate) times its ring art lines the hole up with that art.
class BhvCircleMask : public engine::Behaviour {
 public:
  static constexpr float kLengthRate = 0.234f;

  engine::Ref<engine::RectTransform> root;  // what the hole follows; none: a centred hole
  float smooth = 0.01f;                     // soft edge, in the same fractions as the radius

  void Awake() override;
  void LateUpdate() override;

  /// Centre (x, y) and radii (z, w) of the hole as fractions of the image; (0.5, 0.5, 0.5, 0.5)
  /// without a root. Fractions run bottom-up, as the UI's own y does.
  engine::Vector4 CircleFractions() const;

  template <class V>
  void Visit(V& v) {
    v("root", root);
    v("smooth", smooth);
  }
};
