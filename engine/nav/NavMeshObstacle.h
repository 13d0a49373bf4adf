#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavSystem;

/// Something agents must not walk through.
/// Carving off: a standing cylinder (`radius`, `height` around `center`) that the crowd steers
/// around like a person who never moves and never gives way. Carving on with a Box shape: the
/// box footprint (`size` around `center`, the transform's yaw and scale applied) is cut out of
/// the navigation mesh; disabling or destroying the obstacle opens the footprint again (a
/// demolished building). A carving capsule cuts a circle of `radius` the same way.
class NavMeshObstacle final : public Behaviour {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Capsule;
  bool carving = false;
  Vector3 center = Vector3::zero;  // local offset of the shape
  Vector3 size = Vector3::one;     // box extents in metres (local, before scale)
  float radius = 0.5f;             // metres
  float height = 2.0f;             // metres

  void OnEnable() override;
  void OnDisable() override;
  ~NavMeshObstacle() override;

  template <class V>
  void Visit(V& v) {
    v("shape", shape);
    v("carving", carving);
    v("center", center);
    v("size", size);
    v("radius", radius);
    v("height", height);
  }

 private:
  friend class NavSystem;
  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;         // avoidance stand-in in the crowd (carving off)
  uint32_t carveRef_ = 0;       // tile-cache obstacle (carving on), 0 when none
  uint32_t syncedVersion_ = 0;  // transform version the crowd or the mesh last saw
  Vector3 syncedCenter_, syncedSize_;
  float syncedRadius_ = -1.0f, syncedHeight_ = -1.0f;
  bool syncedCarving_ = false;
  NavMeshObstacleShape syncedShape_ = NavMeshObstacleShape::Capsule;
};

}  // namespace engine
