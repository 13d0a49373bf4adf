#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
}

/// One road crossing: sits next to the crossing's trigger box and carries the level designer's
/// spawn flags and the neighbours the road-graph build found for it.
class RoadPoint : public engine::Behaviour {
 public:
  RoadPoint() = default;
  // The cached collider belongs to the original object, never to a copy.
  RoadPoint(const RoadPoint& other);

  std::array<int, 4> closePoints{-1, -1, -1, -1};   // neighbour id per direction: +z, +x, -z, -x
  std::array<engine::Vector3, 4> closeOffsetPos{};  // metres from this crossing to each neighbour found
  bool allowPlayerGenerate = true;
  bool allowNpcGenerate = true;
  bool edgePoint = false;

  /// The crossing's box collider, fetched on first use.
  engine::BoxCollider* boxCollider();

  /// The four corners of the crossing box pulled 2.5 m in from each side, on world axes:
  /// (+x,+z), (+x,-z), (-x,-z), (-x,+z). Without a box collider, four copies of the position.
  std::vector<engine::Vector3> GetEdgePoints();

  template <class V>
  void Visit(V& v) {
    v("closePoints", closePoints);
    v("closeOffsetPos", closeOffsetPos);
    v("allowPlayerGenerate", allowPlayerGenerate);
    v("allowNpcGenerate", allowNpcGenerate);
    v("edgePoint", edgePoint);
  }

 private:
  engine::Ref<engine::BoxCollider> _boxCollider;
};
