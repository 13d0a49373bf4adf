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

MeshRenderer::~MeshRenderer() { Unregister(); }

void MeshRenderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(all_.size());
  all_.push_back(this);
}

void MeshRenderer::OnDisable() {
  Unregister();
  visible_ = false;
}

void MeshRenderer::Unregister() {
  if (listIndex_ < 0) return;
  MeshRenderer* last = all_.back();
  all_[listIndex_] = last;
  last->listIndex_ = listIndex_;
  all_.pop_back();
  listIndex_ = -1;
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

Bounds MeshRenderer::bounds() const {
  const Transform* t = transform();
  if (!mesh) return Bounds(t ? t->position() : Vector3::zero, Vector3::zero);
  return TransformBounds(t->localToWorldMatrix(), mesh->bounds());
}

}  // namespace engine
