#pragma once
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/VertexAnimation.h"

namespace engine {

/// A mesh renderer for vertex-animated characters: the mesh gives the vertex order and colours,
/// the baked frames the positions. The clip (`_StartFrame`, `_EndFrame`), `_OffsetSeconds` and
/// `_FrameCount` are per-instance values of its property block, so a whole crowd stays one draw.
class VatRenderer final : public MeshRenderer {
 public:
  VatRenderer() = default;
  VatRenderer(const VatRenderer& other) = default;

  std::shared_ptr<BakedAnimation> animation;

  /// Plays frames start..end (looping) offset by `offsetSeconds`, through the property block.
  void SetClip(int startFrame, int endFrame, float offsetSeconds = 0.0f);
  /// The frame this renderer shows at `time` for the material's frame rate.
  int FrameAt(float time) const;

 protected:
  /// The box around every frame of the animation.
  Bounds localBounds() const override;
};

}  // namespace engine
