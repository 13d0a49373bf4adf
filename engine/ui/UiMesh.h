#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

namespace engine {

/// One corner of a UI quad. Graphics fill `pos`, `uv`, `color` and `local` in their own
/// rect's space; the batcher moves `pos` to screen pixels and fills the clip rect and the
/// texture slot.
struct UiVertex {
  Vector2 pos;
  Vector2 uv;
  Color32 color;
  Vector2 local;  // 0..1 across the graphic's rect (what the circle mask reads)
  float clip[4];  // screen-pixel clip rect: x0, y0, x1, y1
  float texSlot;  // which of the batch's textures to sample
};

/// Quads in drawing order: every four vertices are one quad (0-1-2, 0-2-3).
struct UiMesh {
  std::vector<UiVertex> verts;

  void Clear() { verts.clear(); }
  size_t quadCount() const { return verts.size() / 4; }
  /// Adds an axis-aligned quad from (x0, y0) to (x1, y1) with uvs (u0, v0)-(u1, v1); `rect` gives
  /// the local 0..1 coordinates.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 c,
               const Rect& rect) {
    AddVert({x0, y0}, {u0, v0}, c, rect);
    AddVert({x0, y1}, {u0, v1}, c, rect);
    AddVert({x1, y1}, {u1, v1}, c, rect);
    AddVert({x1, y0}, {u1, v0}, c, rect);
  }
  /// Adds one vertex of a quad being built by hand.
  void AddVert(Vector2 p, Vector2 uv, Color32 c, const Rect& rect) {
    UiVertex v{};
    v.pos = p;
    v.uv = uv;
    v.color = c;
    v.local = Vector2(rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f,
                      rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f);
    verts.push_back(v);
  }
};

}  // namespace engine
