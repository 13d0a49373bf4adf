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

// The matrix that places `t` in the world. A child sitting exactly at its parent's origin (a
// character model under its agent) has its parent's matrix, bit for bit: the product with an
// identity is exact. Taking the parent's saves rebuilding the child's every time the agent moves.
const Matrix4x4& PlacingMatrix(const Transform* t) {
  while (t->parent() && Same(t->localPosition(), Vector3::zero) && Same(t->localScale(), Vector3::one)) {
    const Quaternion q = t->localRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f) break;
    t = t->parent();
  }
  return t->localToWorldMatrix();
}

}  // namespace

Bounds MeshRenderer::localBounds() const { return mesh ? mesh->bounds() : Bounds(); }

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  if (!t) return Bounds();
  if (!mesh) return Bounds(t->position(), Vector3::zero);
  const Bounds local = localBounds();
  if (boundsValid_ && boundsVersion_ == t->version() && SameBox(boundsFrom_, local)) return worldBounds_;
  worldBounds_ = TransformBounds(PlacingMatrix(t), local);
  boundsFrom_ = local;
  boundsVersion_ = t->version();
  boundsValid_ = true;
  return worldBounds_;
}

}  // namespace engine
