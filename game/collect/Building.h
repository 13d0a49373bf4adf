#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace CollectMode {

/// A building of the collection city. It remembers its renderers' own materials so that it can
/// turn see-through while it stands between the camera and the focused building, and come back
/// a moment after the camera stops asking.
class Building : public engine::Behaviour {
 public:
  // Each renderer's own shared material, by renderer instance id.
  std::map<int, std::shared_ptr<engine::Material>> _originShadredMaterialCache;
  bool isAlpha = false;    // showing the see-through material
  float restTimer = 0.0f;  // seconds since the see-through material was last asked for
  std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;

  /// An unrenewed see-through request lapses after this many seconds.
  static constexpr float kFadeHoldSeconds = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Remembers every renderer's current material, unless the building is see-through now.
  void SaveMaterials();
  /// See-through with `material` and the lapse countdown restarted.
  void SetFade(const std::shared_ptr<engine::Material>& material);
  /// The remembered materials back, opaque again.
  void ResetFade();
  /// Every renderer below the building draws with `material`.
  void SetMaterial(const std::shared_ptr<engine::Material>& material);
  /// Renderers found in the memory get their remembered material back.
  void ResetMaterial();

 private:
  void CollectRenderers();
};

}  // namespace CollectMode
