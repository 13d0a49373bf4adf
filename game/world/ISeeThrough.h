#pragma once
#include <memory>

namespace engine {
class Material;
}

/// Something the match camera can look through when it stands between the camera and the
/// player's leader (the city's buildings). The camera asks every frame while it is in the way;
/// the implementer restores its own look a short while after the last request.
class ISeeThrough {
 public:
  virtual ~ISeeThrough() = default;
  /// Shows `material` instead of the own materials and restarts the restore countdown.
  virtual void SetFade(const std::shared_ptr<engine::Material>& material) = 0;
};
