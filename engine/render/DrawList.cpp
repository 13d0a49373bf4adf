/*
 * Turns renderers and raw instances into sorted, merged instanced batches. Add puts the instance
 * data in staging_ and an Item pointing at its run; Finish sorts the items and copies their runs
 * into instances_ in draw order, so that each batch is one contiguous range. A frame goes Clear,
 * then AddRenderers or Add, then Finish, which appends and so relies on the Clear before it.
 * Meshes and materials are held as raw pointers and must outlive the use of the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

struct InstancedIds {
  int color = Shader::PropertyToID("_Color");
  int alpha = Shader::PropertyToID("_AlphaScale");
  int gray = Shader::PropertyToID("_GrayScaler");
  int offset = Shader::PropertyToID("_OffsetSeconds");
  int start = Shader::PropertyToID("_StartFrame");
  int end = Shader::PropertyToID("_EndFrame");
  int frames = Shader::PropertyToID("_FrameCount");
};
// Looks the property ids up once, on first use, instead of by name for each instance.
const InstancedIds& Ids() {
  static const InstancedIds ids;
  return ids;
}

}  // namespace

InstanceData DrawList::MakeInstance(const Matrix4x4& model, const Material& material,
                                    const MaterialPropertyBlock* block, bool receiveShadows) {
  const InstancedIds& id = Ids();
  // Looks in the block first, then the material, then takes the fallback, separately for each
  // property, so a block may override the colour alone.
  auto value = [&](int prop, const Vector4& fallback) {
    if (block)
      if (const Vector4* v = block->Find(prop)) return *v;
    if (const Vector4* v = material.Find(prop)) return *v;
    return fallback;
  };
  InstanceData d;
  std::memcpy(d.model, model.data(), sizeof d.model);
  const Vector4 c = value(id.color, Vector4(1, 1, 1, 1));
  d.color[0] = c.x, d.color[1] = c.y, d.color[2] = c.z, d.color[3] = c.w;
  d.anim[0] = value(id.offset, Vector4()).x;
  d.anim[1] = value(id.start, Vector4()).x;
  d.anim[2] = value(id.end, Vector4()).x;
  d.anim[3] = value(id.frames, Vector4()).x;
  // The default is opaque: a material without this property gets 1, whereas the other scalar
  // properties default to 0.
  d.extra[0] = value(id.alpha, Vector4(1, 0, 0, 0)).x;
  d.extra[1] = value(id.gray, Vector4()).x;
  d.extra[2] = receiveShadows ? 1.0f : 0.0f;
  d.extra[3] = 0.0f;
  return d;
}

void DrawList::Clear() {
  items_.clear();
  staging_.clear();
  batches_.clear();
  instances_.clear();
}

FarDetailRule FarDetailRule::ForCamera(bool orthographic, float fovDegrees, float orthoSize, float viewportPixels,
                                       float pixels) {
  FarDetailRule rule;
  // Written as negated comparisons so that NaN is caught as well; the default rule returned never
  // switches.
  if (!(pixels > 0.0f) || !(viewportPixels > 0.0f)) return rule;
  // A thing of size s covers s / (view height in metres at its distance) of the viewport.
  if (orthographic) {
    // Orthographic size on screen does not depend on distance, so only the offset is set.
    // Half-height 5, 1000 pixels and a limit of 10 give 0.1 m.
    rule.offset = 2.0f * orthoSize * pixels / viewportPixels;
  } else {
    // The visible height grows with distance, so the limit is a slope. At 60 degrees, 1000 pixels
    // and a limit of 10 it is about 0.0115, so at 100 m anything under about 1.15 m switches.
    rule.slope = 2.0f * std::tan(fovDegrees * 0.5f * 3.14159265f / 180.0f) * pixels / viewportPixels;
  }
  return rule;
}

void DrawList::AddRenderers(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, uint32_t mask,
                            const Vector3& viewPosition, bool shadowCastersOnly, const FarDetailRule& far,
                            const FarDetailRule& tiny) {
  const bool anyFar = far.switches() || tiny.switches();
  for (MeshRenderer* r : renderers) {
    if (!r->mesh || !r->drawMaterial()) continue;
    if (shadowCastersOnly && r->shadowCastingMode == ShadowCastingMode::Off) continue;
    // Masking with 31 keeps the shift within the 32 bits of the mask.
    if (((mask >> (r->gameObject()->layer & 31)) & 1u) == 0) continue;
    const Bounds b = r->bounds();
    if (!frustum.Intersects(b)) continue;
    Mesh* mesh = r->mesh.get();
    Material* material = r->drawMaterial().get();
    const float sqrDistance = (b.center - viewPosition).sqrMagnitude();
    // The substitutes stand in for the shared material, so a renderer currently drawing with a
    // different one keeps its full version. Testing this first also avoids the square root for
    // renderers that cannot switch.
    if (anyFar && material == r->sharedMaterial.get() && (r->farMaterial || r->tinyMaterial)) {
      const Vector3 size = b.size();
      const float side = std::max({size.x, size.y, size.z}), distance = std::sqrt(sqrDistance);
      if (r->tinyMesh && r->tinyMaterial && tiny.IsFar(side, distance))
        mesh = r->tinyMesh.get(), material = r->tinyMaterial.get();
      else if (r->farMesh && r->farMaterial && far.IsFar(side, distance))
        mesh = r->farMesh.get(), material = r->farMaterial.get();
    }
    // Built after the switch, so values missing from the property block come from the material
    // actually drawn.
    const InstanceData d = MakeInstance(r->transform()->localToWorldMatrix(), *material,
                                        r->hasPropertyBlock() ? &r->propertyBlock() : nullptr, r->receiveShadows);
    // The sort distance is squared, which orders the same way. Callers that use Add directly must
    // pass squared distances too if their blended items are to sort among these.
    Add(mesh, material, &d, 1, sqrDistance);
  }
}

void DrawList::Add(Mesh* mesh, Material* material, const InstanceData* instances, size_t count, float sortDistance) {
  if (!mesh || !material || count == 0) return;
  // Kept as an index rather than a pointer, because staging_ may reallocate as it grows.
  const uint32_t first = static_cast<uint32_t>(staging_.size());
  staging_.insert(staging_.end(), instances, instances + count);
  items_.push_back(
      {mesh, material, material->renderQueue(), material->blended, sortDistance, first, static_cast<uint32_t>(count)});
}

void DrawList::Finish() {
  // Stable, so items equal in every key keep the order they were added in, and the pointer
  // comparisons below do not reorder them.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.blended != b.blended) return !a.blended;
    if (a.blended && a.distance != b.distance) return a.distance > b.distance;  // far first
    // Group by program, then material, then mesh, so state changes stay few.
    if (a.material->shader != b.material->shader) return a.material->shader.get() < b.material->shader.get();
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
  instances_.reserve(staging_.size());
  for (const Item& it : items_) {
    DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
    // Only neighbours merge. Blended items sorted as A, B, A stay three batches, since joining the
    // two A runs would break the back-to-front order; opaque items with the same key are already
    // adjacent.
    if (!last || last->mesh != it.mesh || last->material != it.material || last->queue != it.queue) {
      batches_.push_back({it.mesh, it.material, it.queue, static_cast<uint32_t>(instances_.size()), 0});
      last = &batches_.back();
    }
    instances_.insert(instances_.end(), staging_.begin() + it.first, staging_.begin() + it.first + it.count);
    last->instanceCount += it.count;
  }
}

}  // namespace engine
