#include "game/collect/BuildingManager.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/collect/Building.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"

using namespace engine;

using CollectMode::BuildingManager;
ENGINE_COMPONENT(BuildingManager);

namespace CollectMode {

void BuildingManager::Awake() {
  instance_ = this;
  // Opened straight from the command line, the match scene's start-up has not read the save yet.
  if (!GameManager::hasInited) GameSave::Load();
  // Entries past this city's buildings belong to nothing here; missing ones are not won yet.
  GameSave::Data().unlockBuildings.resize(transform()->childCount(), 0);
  _results.clear();
  for (Transform* child : transform()->children()) SetUpChild(child->gameObject());
}

void BuildingManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void BuildingManager::SetUpChild(GameObject* child) {
  child->layer = Layers::NameToLayer("Building");
  if (!child->GetComponent<BoxCollider>()) {
    // A building without its own box takes the box around its models.
    auto* box = child->AddComponent<BoxCollider>();
    bool any = false;
    Bounds around;
    for (MeshRenderer* r : child->GetComponentsInChildren<MeshRenderer>(true)) {
      const Bounds b = r->bounds();
      if (!any)
        around = b;
      else
        around.Encapsulate(b);
      any = true;
    }
    if (any) {
      box->set_center(child->transform()->InverseTransformPoint(around.center));
      box->set_size(around.size());
    }
  }
  auto* building = child->GetComponent<Building>();
  _results.push_back(building ? building : child->AddComponent<Building>());
}

Building* BuildingManager::At(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return _results[index].get();
}

}  // namespace CollectMode
