#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1 };

/// Draws a mesh with a material at its object's transform. Renderers with the same mesh and
/// material share one instanced draw; property blocks vary colour and animation per instance
/// without breaking the batch. `isVisible` is refreshed once a frame by the Visibility step
/// (after LateUpdate, headless too) against the main camera.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;
  bool receiveShadows = true;
  // A cheaper version drawn instead where the figure is small on screen and the quality level
  // allows it (see RenderQuality::farDetailPixels). Used only when both are set and the renderer
  // draws with its shared material (an own copy carries changes the far one lacks).
  std::shared_ptr<Mesh> farMesh;
  std::shared_ptr<Material> farMaterial;
  // A cheaper one still for the smallest figures (RenderQuality::tinyDetailPixels), on the same terms.
  std::shared_ptr<Mesh> tinyMesh;
  std::shared_ptr<Material> tinyMaterial;

  /// This renderer's own copy of the shared material, made on first use; changing it affects
  /// this renderer only (and gives it its own batch).
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> m);
  /// What it draws with: the own copy when there is one, else the shared material.
  const std::shared_ptr<Material>& drawMaterial() const { return ownMaterial_ ? ownMaterial_ : sharedMaterial; }

  /// Copies the block's values over the material for this renderer; an empty block clears them.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  /// The values set with SetPropertyBlock.
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool hasPropertyBlock() const { return !block_.empty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  /// World-space box around the mesh (empty at the object's position without a mesh). It is
  /// kept until the transform or the local box changes, so standing objects cost nothing.
  Bounds bounds() const;
  /// In the main camera's frustum as of the last Visibility step.
  bool isVisible() const { return visible_; }

  /// Every enabled renderer (order is not meaningful).
  static const std::vector<MeshRenderer*>& all() { return RenderWorld::All(&RenderWorld::meshRenderers); }

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("shadowCastingMode", shadowCastingMode);
    v("receiveShadows", receiveShadows);
  }

 protected:
  /// The box in the object's own space.
  virtual Bounds localBounds() const;

 private:
  friend class Visibility;
  std::shared_ptr<Material> ownMaterial_;
  MaterialPropertyBlock block_;
  RenderWorld::Membership listed_;
  bool visible_ = false;
  mutable Bounds worldBounds_, boundsFrom_;  // the last world box and the local box it was made from
  mutable uint32_t boundsVersion_ = 0;       // the transform's version when it was made
  mutable bool boundsValid_ = false;
};

}  // namespace engine
