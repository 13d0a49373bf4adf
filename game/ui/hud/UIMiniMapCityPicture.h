#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider;
class Texture2D;
}  // namespace engine
class WeedRingManager;

/// The city picture under the minimap's map root: on the first frame of the scene (once the city
/// has been dressed) the ring's whole map is drawn from straight above into a texture that the
/// Image beside this component shows. The view is turned so that the map root's local position
/// -ConvertPosToMiniMap(q) shows the world point q: world +x runs left, world +z down, which is
/// also how the match camera, looking south, shows the city. A building that collapses is drawn as
/// gone from then on: its patch of the picture is copied from a second picture without buildings.
class UIMiniMapCityPicture : public engine::Behaviour {
 public:
  static constexpr float kMapUnits = 1024.0f;  // the converted map's whole extent
  int texturePixels = 1024;                    // across the picture's wider side
  float cameraHeight = 300.0f;                 // metres above the ring root

  void Start() override;
  void LateUpdate() override;

  /// Pixels of the picture (x across, y up) where the world point shows.
  static void PixelOf(const WeedRingManager& ring, const engine::Vector3& world, int width, int height, float& x,
                      float& y);

  /// True once the picture has been drawn.
  bool isDrawn() const { return texture_ != nullptr; }
  /// Buildings whose patch has been cleared from the picture.
  int clearedBuildings() const { return cleared_; }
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
  /// One building's footprint on the picture, in pixels.
  struct BuildingPatch {
    engine::Ref<engine::GameObject> building;
    engine::Ref<engine::Collider> box;   // switched off as the building collapses
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 excluded
    bool cleared = false;
  };
  void Draw(const WeedRingManager& ring);
  bool Render(engine::Camera& camera, std::vector<uint8_t>& pixels, int width, int height);
  void DrawBareCity(engine::Camera& camera, const WeedRingManager& ring, int width, int height);
  void ClearCollapsedBuildings();

  bool tried_ = false;
  int cleared_ = 0;
  std::shared_ptr<engine::Texture2D> texture_;
  std::vector<uint8_t> bare_;  // the same picture without any building
  std::vector<BuildingPatch> buildings_;
};
