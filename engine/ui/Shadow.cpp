/*
 * Draws tinted copies of a graphic's own vertices behind it, one for a shadow and eight for an
 * outline. Both passes append copies after the n original vertices, then rotate the array so the
 * originals come last and draw on top.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(Shadow);
ENGINE_COMPONENT(Outline);

void Shadow::AppendCopy(UiMesh& mesh, size_t count, float dx, float dy) const {
  for (size_t i = 0; i < count; ++i) {
    // Copied by value, since push_back may reallocate the array this element lives in.
    UiVertex v = mesh.verts[i];
    v.pos.x += dx, v.pos.y += dy;
    // An effect alpha of 0.5 on a vertex alpha of 51 gives 0.5 * 0.2 = 0.1, so the effect fades
    // with the graphic.
    const float a = useGraphicAlpha ? effectColor.a * (v.color.a / 255.0f) : effectColor.a;
    v.color = Color32(effectColor.WithAlpha(a));
    mesh.verts.push_back(v);
  }
}

void Shadow::ModifyMesh(UiMesh& mesh) {
  // Copies go first so that the original draws on top of them.
  const size_t n = mesh.verts.size();
  AppendCopy(mesh, n, effectDistance.x, effectDistance.y);
  std::rotate(mesh.verts.begin(), mesh.verts.begin() + static_cast<long>(n), mesh.verts.end());
}

void Outline::ModifyMesh(UiMesh& mesh) {
  const size_t n = mesh.verts.size();
  const float dx = effectDistance.x, dy = effectDistance.y;
  // The 0.7 keeps diagonal copies about as far out as straight ones: (2, 2) becomes (1.4, 1.4), a
  // distance of about 1.98.
  const float offsets[8][2] = {{dx, 0},
                               {-dx, 0},
                               {0, dy},
                               {0, -dy},
                               {dx * 0.7f, dy * 0.7f},
                               {-dx * 0.7f, dy * 0.7f},
                               {dx * 0.7f, -dy * 0.7f},
                               {-dx * 0.7f, -dy * 0.7f}};
  for (auto& o : offsets) AppendCopy(mesh, n, o[0], o[1]);
  std::rotate(mesh.verts.begin(), mesh.verts.begin() + static_cast<long>(n), mesh.verts.end());
}

}  // namespace engine
