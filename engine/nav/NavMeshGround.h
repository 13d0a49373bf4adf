#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Marks a game object as walkable ground: a flat rectangle of `size` metres (x by z) centred
/// on the object's position, scaled by its transform. The navigation mesh is built over the
/// union of these rectangles.
class NavMeshGround final : public Component {
 public:
  Vector2 size{100.0f, 100.0f};  // x and z extent in metres, before the transform's scale

  template <class V>
  void Visit(V& v) {
    v("size", size);
  }
};

}  // namespace engine
