#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine
class WeedRingManager;

/// The city picture under the minimap's map root: on the first frame of the scene (once the city
/// has been dressed) the ring's whole map is drawn from straight above into a texture that the
/// Image beside this component shows. The view is turned so that the map root's local position
/// -ConvertPosToMiniMap(q) shows the world point q: world +x runs left, world +z down, which is
/// also how the match camera, looking south, shows the city.
class UIMiniMapCityPicture : public engine::Behaviour {
 public:
  static constexpr float kMapUnits = 1024.0f;  // the converted map's whole extent
  int texturePixels = 1024;                    // across the picture's wider side
  float cameraHeight = 300.0f;                 // metres above the ring root

  void Start() override;
  void LateUpdate() override;

  /// True once the picture has been drawn.
  bool isDrawn() const { return texture_ != nullptr; }
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

  /// Sets up `camera` to see exactly the ring's map, turned as the minimap shows it. Plain math;
  /// the test checks it against ConvertPosToMiniMap without drawing.
  static void FrameMap(engine::Camera& camera, const WeedRingManager& ring, float height);

  template <class V>
  void Visit(V& v) {
    v("texturePixels", texturePixels);
    v("cameraHeight", cameraHeight);
  }

 private:
  void Draw(const WeedRingManager& ring);
  bool tried_ = false;
  std::shared_ptr<engine::Texture2D> texture_;
};
