#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Frustum.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Behaviour(o),
      mesh(o.mesh),
      sharedMaterial(o.sharedMaterial),
      shadowCastingMode(o.shadowCastingMode),
      receiveShadows(o.receiveShadows),
      farMesh(o.farMesh),
      farMaterial(o.farMaterial),
      tinyMesh(o.tinyMesh),
      tinyMaterial(o.tinyMaterial),
      block_(o.block_) {
  // A copy starts with its own material copy when the original had one, so that changing one
  // object's faded colour never changes its clone's.
  if (o.ownMaterial_) ownMaterial_ = std::make_shared<Material>(*o.ownMaterial_);
}

MeshRenderer::~MeshRenderer() { RenderWorld::Leave(&RenderWorld::meshRenderers, listed_); }

void MeshRenderer::OnEnable() { RenderWorld::Join(this, &RenderWorld::meshRenderers, listed_); }

void MeshRenderer::OnDisable() {
  RenderWorld::Leave(&RenderWorld::meshRenderers, listed_);
  visible_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (!ownMaterial_) {
    ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : Material::CreateLit();
    ownMaterial_->name += " (Instance)";
  }
  return ownMaterial_;
}

void MeshRenderer::set_material(std::shared_ptr<Material> m) { ownMaterial_ = std::move(m); }

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

namespace {

// Exact, unlike Vector3's ==, which forgives rounding.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBox(const Bounds& a, const Bounds& b) { return Same(a.center, b.center) && Same(a.extents, b.extents); }

// The world box of `local` seen through `t`. A model at its agent's origin without a turn of its
// own (a character under its agent) is placed by its agent's matrix with its own scale on the
// columns: the same numbers, bit for bit, as the product with its local matrix (every other term
// of that product is an exact zero), without rebuilding the model's matrix whenever the agent moves.
Bounds PlacedBounds(const Transform* t, const Bounds& local) {
  const Quaternion q = t->localRotation();
  const bool turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f;
  if (!t->parent() || turned || !Same(t->localPosition(), Vector3::zero))
    return TransformBounds(t->localToWorldMatrix(), local);
  Matrix4x4 m = t->parent()->localToWorldMatrix();
  const Vector3 s = t->localScale();
  for (int i = 0; i < 4; ++i) m.m[i] *= s.x, m.m[4 + i] *= s.y, m.m[8 + i] *= s.z;
  return TransformBounds(m, local);
}

}  // namespace

Bounds MeshRenderer::localBounds() const { return mesh ? mesh->bounds() : Bounds(); }

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  if (!t) return Bounds();
  if (!mesh) return Bounds(t->position(), Vector3::zero);
  const Bounds local = localBounds();
  if (boundsValid_ && boundsVersion_ == t->version() && SameBox(boundsFrom_, local)) return worldBounds_;
  worldBounds_ = PlacedBounds(t, local);
  boundsFrom_ = local;
  boundsVersion_ = t->version();
  boundsValid_ = true;
  return worldBounds_;
}

}  // namespace engine
