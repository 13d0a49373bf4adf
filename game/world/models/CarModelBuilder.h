#pragma once
// The city's little cars: a chunky body, a glazed cabin, four wheels and lights, in the pastel
// car colours. Forward is +z; the car stands on y = 0.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds car meshes (one shared mesh per colour) and car objects.
class CarModelBuilder {
 public:
  static constexpr int kColourCount = 6;
  static constexpr int kTriangleBudget = 400;

  /// The shared mesh of a car colour (any index wraps).
  static std::shared_ptr<engine::Mesh> Mesh(int colour);
  /// A car object named `name` under `parent` (scene root when null) whose first child "Model"
  /// draws the car; the game moves the car object and shakes or hides the model.
  static engine::GameObject* Create(const std::string& name, int colour, engine::Transform* parent = nullptr);
  /// Drops the cached meshes.
  static void ClearCache();
};
