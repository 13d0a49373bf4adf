#pragma once
#include <memory>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;
class Material;
class Texture2D;
class Transform;
struct Rect;

/// A run of quads drawn with one call: one material (null = the default UI shader) and up to
/// four textures, each quad saying which one it samples.
struct UiBatch {
  static constexpr int kMaxTextures = 4;
  Material* material = nullptr;
  std::shared_ptr<Texture2D> textures[kMaxTextures];
  int textureCount = 0;
  size_t firstQuad = 0, quadCount = 0;
};

/// A graphic the pointer can hit, in drawing order, with the clip rect it is drawn under.
struct UiRaycastTarget {
  Graphic* graphic = nullptr;
  float clip[4] = {0, 0, 0, 0};
};

/// Walks a canvas's tree in drawing order (parents before children, siblings in order): lays
/// each rect out, applies canvas groups and rect masks, and turns the graphics into batched
/// screen-space quads and a list of raycast targets. Plain CPU work; drawing is UiRenderer's.
class UiBatcher {
 public:
  /// Forgets the last frame's quads, batches and targets.
  void Clear();
  /// Lays out one root canvas and appends its quads (when `draw`) and raycast targets.
  void Build(Canvas& canvas, bool draw);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  const std::vector<UiRaycastTarget>& targets() const { return targets_; }
  /// Index of the first batch of each canvas built since Clear (batches never span canvases).
  const std::vector<size_t>& canvasStarts() const { return canvasStarts_; }

 private:
  struct State {
    float alpha = 1.0f;
    bool blocks = true;
    float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
  };
  void Walk(Transform* t, const Rect& parent, State st, bool root, bool draw);
  void Emit(Graphic* g, Transform* t, const Rect& rect, const State& st, class MeshEffect* const* effects,
            int effectCount);

  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  std::vector<UiRaycastTarget> targets_;
  std::vector<size_t> canvasStarts_;
  UiMesh scratch_;
};

}  // namespace engine
