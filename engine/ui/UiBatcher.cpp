/*
 * Turns canvas trees into one shared vertex array plus batches that index into it. A frame calls
 * Clear once and then Build for each canvas in drawing order. Walk lays out an object before its
 * children and passes alpha, raycast blocking and clip down by value, so siblings do not affect
 * each other. Emit generates one graphic's quads, moves them to screen space and appends them to
 * the last batch or to a new one.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine {

void UiBatcher::Clear() {
  vertices_.clear();
  batches_.clear();
  targets_.clear();
  canvasStarts_.clear();
}

void UiBatcher::Build(Canvas& canvas, bool draw) {
  canvas.UpdateRootRect();
  // Recorded before walking, so Emit finds the last start equal to the batch count and opens a new
  // batch. A canvas that draws nothing adds no batch, and its start equals that of the next
  // canvas.
  canvasStarts_.push_back(batches_.size());
  Walk(canvas.transform(), Rect(), State(), true, draw);
}

void UiBatcher::Walk(Transform* t, const Rect& parent, State st, bool root, bool draw) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf()) return;
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) {
    Log::WarningOnce("ui-no-rect:" + go->name(),
                     "UI object " + go->name() + " has no RectTransform; it and its children are not drawn");
    return;
  }
  // The root already got its rect from UpdateRootRect and only syncs its transforms; other objects
  // are laid out against the parent's rect. Both must happen before cachedRect is read.
  if (root)
    rt->SyncTransforms();
  else
    rt->ApplyLayout(parent);
  const Rect& rect = rt->cachedRect();

  Graphic* graphics[4];
  MeshEffect* effects[4];
  int graphicCount = 0, effectCount = 0;
  bool mask = false;
  // All components are scanned before anything is emitted, so a group or mask also affects
  // graphics listed ahead of it on the same object. Graphics and effects past the fourth are
  // ignored.
  for (auto& c : go->components()) {
    Component* comp = c.get();
    if (!comp->isEnabledSelf()) continue;
    if (auto* g = dynamic_cast<Graphic*>(comp)) {
      if (graphicCount < 4) graphics[graphicCount++] = g;
    } else if (auto* e = dynamic_cast<MeshEffect*>(comp)) {
      if (effectCount < 4) effects[effectCount++] = e;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Ignoring the parents restarts from 1,
      // giving 0.5, and lifts their raycast blocking too.
      if (cg->ignoreParentGroups) st.alpha = 1.0f, st.blocks = true;
      st.alpha *= cg->alpha;
      st.blocks = st.blocks && cg->blocksRaycasts;
    } else if (dynamic_cast<RectMask2D*>(comp)) {
      mask = true;
    }
  }
  if (mask) {
    Vector3 c[4];
    rt->GetLocalCorners(c);
    const Matrix4x4& m = t->localToWorldMatrix();
    // The clip is the axis-aligned box around the four transformed corners, so a rotated mask
    // clips to its bounding box. Intersecting it with the inherited clip means a nested mask can
    // only shrink the area.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : c) {
      const Vector3 w = m.MultiplyPoint3x4(p);
      x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    st.clip[0] = std::max(st.clip[0], x0), st.clip[1] = std::max(st.clip[1], y0);
    st.clip[2] = std::min(st.clip[2], x1), st.clip[3] = std::min(st.clip[3], y1);
  }
  for (int i = 0; i < graphicCount; ++i) {
    Graphic* g = graphics[i];
    // A fully transparent graphic emits no quads but can still become a raycast target below.
    if (draw && st.alpha > 0.0f) Emit(g, t, rect, st, effects, effectCount);
    if (g->raycastTarget && st.blocks) {
      UiRaycastTarget target;
      target.graphic = g;
      std::copy(st.clip, st.clip + 4, target.clip);
      targets_.push_back(target);
    }
  }
  for (Transform* k : t->children()) Walk(k, rect, st, false, draw);
}

void UiBatcher::Emit(Graphic* g, Transform* t, const Rect& rect, const State& st, MeshEffect* const* effects,
                     int effectCount) {
  if (st.clip[0] >= st.clip[2] || st.clip[1] >= st.clip[3]) return;  // masked away entirely
  const Matrix4x4& m = t->localToWorldMatrix();
  // Length of the transformed x axis: elements (2, 0) and, after a quarter turn, (0, 2) both give
  // 2, so rotation does not change the scale.
  const float ppu = std::sqrt(m[0] * m[0] + m[1] * m[1]);
  scratch_.Clear();
  g->PopulateMesh(scratch_, rect, ppu);
  // Effects run in component order while vertices are still in local space, so their offsets scale
  // with the canvas.
  for (int i = 0; i < effectCount; ++i) effects[i]->ModifyMesh(scratch_);
  if (scratch_.verts.size() < 4) return;

  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (UiVertex& v : scratch_.verts) {
    const Vector3 w = m.MultiplyPoint3x4(Vector3(v.pos.x, v.pos.y, 0.0f));
    v.pos = Vector2(w.x, w.y);
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  if (x1 <= st.clip[0] || x0 >= st.clip[2] || y1 <= st.clip[1] || y0 >= st.clip[3]) return;  // culled

  Material* mat = g->material();
  std::shared_ptr<Texture2D> tex = g->mainTexture();
  const bool newCanvas = !canvasStarts_.empty() && canvasStarts_.back() == batches_.size();
  // Only the newest batch may grow, since joining an older one would change the drawing order.
  // With one material, textures A, B, A, C, D fill slots 0, 1, 0, 2, 3, and a fifth texture E
  // opens a new batch.
  UiBatch* b = batches_.empty() || newCanvas ? nullptr : &batches_.back();
  int slot = -1;
  if (b && b->material == mat) {
    for (int i = 0; i < b->textureCount; ++i)
      if (b->textures[i] == tex) slot = i;
    if (slot < 0 && b->textureCount < UiBatch::kMaxTextures)
      slot = b->textureCount, b->textures[b->textureCount++] = tex;
  }
  if (slot < 0) {
    UiBatch nb;
    nb.material = mat;
    nb.textures[0] = tex;
    nb.textureCount = 1;
    // Dividing by 4 relies on each mesh holding whole quads; a stray vertex would shift all later
    // quads.
    nb.firstQuad = vertices_.size() / 4;
    batches_.push_back(nb);
    b = &batches_.back();
    slot = 0;
  }
  const float alpha = st.alpha;
  const Color tint = g->tint;
  const bool tinted = tint != Color::white;
  for (UiVertex& v : scratch_.verts) {
    std::copy(st.clip, st.clip + 4, v.clip);
    v.texSlot = static_cast<float>(slot);
    if (tinted) v.color = Color32(Color(v.color) * tint);
    if (alpha < 1.0f) v.color.a = static_cast<uint8_t>(std::lround(v.color.a * alpha));
    vertices_.push_back(v);
  }
  b->quadCount += scratch_.verts.size() / 4;
}

}  // namespace engine
