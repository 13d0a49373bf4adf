/*
 * Makes every child of its object a demolishable building on waking, and afterwards answers
 * lookups about those children. Name and preview lookups go by child index, so the order of the
 * children must stay stable for as long as anyone holds an index. The position lookup goes through
 * physics instead, which is why waking puts every child on the Building layer and gives it a box
 * if it has none.
 */
#include "game/world/BuildingsManager.h"

#include <cctype>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/world/Building.h"
#include "game/world/BuildingPreviews.h"

using namespace engine;

ENGINE_COMPONENT(BuildingsManager);

void BuildingsManager::Awake() {
  Instance_ = this;
  const int layer = LayerMask::NameToLayer("Building");
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    go->layer = layer;
    // The box is the building's size and footprint; a child without one is made solid anyway.
    if (!go->GetComponent<BoxCollider>()) go->AddComponent<BoxCollider>();
    Building* b = go->GetComponent<Building>();
    if (!b) b = go->AddComponent<Building>();
    b->SetBuildingLevel(LevelFromName(go->name()));
  }
  _results.fill(nullptr);
}

void BuildingsManager::OnDestroy() {
  // A manager created later may already have taken over the shared reference, so it is cleared
  // only while it still points here.
  if (Instance_.get() == this) Instance_ = nullptr;
}

int BuildingsManager::LevelFromName(const std::string& name) {
  // Only the first character counts: "3 Tower" gives 3 and "12 Tower" gives 1. The cast is needed
  // because isdigit is undefined for negative char values.
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) return 0;
  return name[0] - '0';
}

std::string BuildingsManager::GetBuildingName(int index) const {
  if (index < 0 || index >= transform()->childCount()) return {};
  const std::string& name = transform()->GetChild(index)->gameObject()->name();
  // Without a space, find returns npos and substr then yields the whole name.
  return name.substr(0, name.find(' '));
}

std::shared_ptr<Texture2D> BuildingsManager::GetBuildingPreviewTexture(int index) const {
  const std::string name = GetBuildingName(index);
  std::shared_ptr<Texture2D> texture = name.empty() ? nullptr : BuildingPreviews::Get(name);
  if (!texture) Log::Error("Load Failed {}", name);
  return texture;
}

void BuildingsManager::ReplaceBuildingName() {
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    const std::string& name = go->name();
    go->set_name(name.substr(0, name.find(' ')));
  }
}

Building* BuildingsManager::GetClosestBuilding(const Vector3& pos, float radius) {
  const int n = Physics::OverlapSphereNonAlloc(pos, radius, _results.data(), static_cast<int>(_results.size()),
                                               LayerMask::GetMask({"Building"}));
  Building* best = nullptr;
  for (int i = 0; i < n; ++i) {
    Collider* c = _results[i];
    GameObject* go = c ? c->gameObject() : nullptr;
    if (!go) continue;
    Building* b = go->GetComponent<Building>();
    if (!b) b = go->GetComponentInChildren<Building>();
    if (!b) continue;
    if (!best || b->hp > best->hp || best->hp == 0.0f) best = b;
  }
  // Emptying the buffer keeps no raw collider pointers between calls, as those colliders may be
  // destroyed in the meantime.
  _results.fill(nullptr);
  return best;
}
