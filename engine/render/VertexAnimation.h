#pragma once
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;
class Texture2D;

/// Baked vertex animation: a float texture with one row per frame and one column per vertex,
/// holding the vertex's local position in that frame. Clips are frame ranges in it.
struct BakedAnimation {
  std::shared_ptr<Texture2D> texture;
  int frameCount = 0;
  int vertexCount = 0;
  Bounds bounds;  // around every vertex in every frame, local space
};

class VertexAnimation {
 public:
  /// The frame shown at `time` seconds for an instance offset by `offsetSeconds`, looping over
  /// startFrame..endFrame (inclusive, either order) at `fps` frames per second. The shader uses
  /// the same formula. A non-positive fps holds the first frame.
  static int FrameAt(float time, float offsetSeconds, int startFrame, int endFrame, float fps);
  /// Bakes per-frame positions (every frame the same vertex count, at least one frame) into a
  /// frame texture; null with a log line when the input is unusable.
  static std::shared_ptr<BakedAnimation> Bake(const std::vector<std::vector<Vector3>>& frames);
  /// A lit material drawing baked frames at `fps` (flat-shaded from the animated surface). The
  /// mesh's vertex alpha masks the tint: `_Color` colours faces of alpha 1, those of alpha 0
  /// keep their vertex colour.
  static std::shared_ptr<Material> CreateMaterial(const BakedAnimation& animation, float fps = 30.0f,
                                                  const Color& color = Color::white);
};

}  // namespace engine
