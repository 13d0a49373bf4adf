#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Mesh;
}

namespace CollectMode {

/// The beam of light that stands over a building about to be revealed: a glowing open tube one
/// unit wide and one unit high, standing on its base, brightest at the ground and fading upwards.
/// The reveal scales it to the building and shrinks it away.
class LightColumn : public engine::Behaviour {
 public:
  engine::Color color{1.0f, 0.92f, 0.55f, 0.8f};
  float spinDegreesPerSecond = 40.0f;

  void Awake() override;
  void Update() override;

  /// A new tube mesh (small; each column makes its own, so no mesh outlives its GL context).
  static std::shared_ptr<engine::Mesh> Tube();

  template <class V>
  void Visit(V& v) {
    v("color", color);
    v("spinDegreesPerSecond", spinDegreesPerSecond);
  }
};

}  // namespace CollectMode
