#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiMesh.h"

namespace engine {

/// Changes the quads of the graphic on the same object before they are batched.
class MeshEffect : public Behaviour {
 public:
  /// Rewrites `mesh` (local space) in place.
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

/// A copy of the graphic behind it, offset and tinted: readable numbers over a busy city.
class Shadow : public MeshEffect {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{2.0f, -2.0f};  // canvas units
  bool useGraphicAlpha = true;

  void ModifyMesh(UiMesh& mesh) override;

  template <class V>
  void Visit(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
    v("useGraphicAlpha", useGraphicAlpha);
  }

 protected:
  /// Appends a tinted copy of verts[0, count) moved by (dx, dy).
  void AppendCopy(UiMesh& mesh, size_t count, float dx, float dy) const;
};

/// Eight tinted copies around the graphic: an outline of `effectDistance` thickness.
class Outline final : public Shadow {
 public:
  Outline() {
    effectDistance = Vector2(2.0f, 2.0f);
    effectColor = Color(0, 0, 0, 0.8f);
  }
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace engine
