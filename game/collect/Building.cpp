/*
 * Swaps a building's renderers between their own shared materials and one see-through material.
 * Awake gathers the renderers and records their materials, and OnUpdateCollectState has them
 * recorded again while the component is enabled. SetFade has to be repeated to keep the building
 * see-through: each call zeroes restTimer, and once the calls stop, Update counts up and ResetFade
 * puts the recorded materials back.
 */
#include "game/collect/Building.h"

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

// The match city has a Building of its own, so this one registers under its qualified name
// (what ENGINE_COMPONENT would write, with another name).
void RegisterComponent_CollectModeBuilding() {
  TypeRegistry::Register<CollectMode::Building>("CollectMode.Building", {});
}

namespace CollectMode {

void Building::Awake() {
  CollectRenderers();
  SaveMaterials();
}

void Building::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnUpdateCollectState, this, &Building::SaveMaterials);
}

void Building::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnUpdateCollectState, this, &Building::SaveMaterials);
}

void Building::CollectRenderers() {
  _meshRenderers.clear();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) _meshRenderers.push_back(r);
}

void Building::SaveMaterials() {
  // While see-through, the renderers hold the fade material: remembering it would keep it.
  if (isAlpha) return;
  for (const Ref<MeshRenderer>& ref : _meshRenderers)
    if (MeshRenderer* r = ref.get()) _originShadredMaterialCache[r->GetInstanceID()] = r->sharedMaterial;
}

void Building::SetFade(const std::shared_ptr<Material>& material) {
  // Zeroed before the early return, so a call on a building that is already see-through leaves its
  // materials alone but still renews the countdown.
  restTimer = 0.0f;
  if (isAlpha) return;
  SetMaterial(material);
  isAlpha = true;
}

void Building::ResetFade() {
  ResetMaterial();
  isAlpha = false;
}

void Building::SetMaterial(const std::shared_ptr<Material>& material) {
  for (const Ref<MeshRenderer>& ref : _meshRenderers)
    if (MeshRenderer* r = ref.get()) r->sharedMaterial = material;
}

void Building::ResetMaterial() {
  for (const Ref<MeshRenderer>& ref : _meshRenderers) {
    MeshRenderer* r = ref.get();
    if (!r) continue;
    auto it = _originShadredMaterialCache.find(r->GetInstanceID());
    // A renderer without a record keeps the material it has now.
    if (it != _originShadredMaterialCache.end()) r->sharedMaterial = it->second;
  }
}

void Building::Update() {
  if (!isAlpha) return;
  restTimer += Time::deltaTime;
  // The small tolerance absorbs rounding: three frames of 0.1 s count as 0.3 s even when their
  // float sum falls a hair short.
  if (restTimer + 1e-4f >= kFadeHoldSeconds) ResetFade();
}

}  // namespace CollectMode
