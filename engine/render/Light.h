#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/RenderWorld.h"

namespace engine {

/// The sun: a directional light shining along its transform's +z. The renderer uses the first
/// enabled one; it alone casts shadows (for renderers that cast them).
class Light final : public Behaviour {
 public:
  Light() = default;
  Light(const Light& other);
  ~Light() override;

  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.42f;  // over the ambient: sunlit tops come out at about their albedo
  bool shadows = true;
  float shadowStrength = 0.45f;  // 0 = no darkening, 1 = black
  float shadowDistance = 80.0f;  // metres from the camera that the shadow map covers

  /// The light the renderer uses (first enabled), or null.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowDistance", shadowDistance);
  }

 private:
  RenderWorld::Membership listed_;
};

}  // namespace engine
