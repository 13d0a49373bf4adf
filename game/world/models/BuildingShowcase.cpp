/*
 * Fills a grid with one child object per level and style when the gallery wakes; the meshes come
 * straight from BuildMesh, so the gallery adds nothing to the building cache.
 */
#include "game/world/models/BuildingShowcase.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/models/BuildingModelBuilder.h"
#include "game/world/models/CityMaterials.h"

ENGINE_COMPONENT(BuildingShowcase);

void BuildingShowcase::Awake() {
  const int columns = BuildingModelBuilder::kVariantsPerLevel;
  for (int level = 0; level <= BuildingModelBuilder::kMaxLevel; ++level) {
    for (int v = 0; v < columns; ++v) {
      auto* go = engine::GameObject::Create(std::to_string(level) + "_Style_" + std::to_string(v), transform());
      // Columns are centred on the parent: three styles at 24 m spacing stand at x = -24, 0 and
      // 24, while z starts at 0 and grows by rowMetres a level.
      go->transform()->set_localPosition(engine::Vector3((static_cast<float>(v) - (columns - 1) * 0.5f) * columnMetres,
                                                         0.0f, static_cast<float>(level) * rowMetres));
      auto* r = go->AddComponent<engine::MeshRenderer>();
      r->mesh = BuildingModelBuilder::BuildMesh(level, v, colourOffset + level * columns + v,
                                                BuildingModelBuilder::DefaultSize(level));
      r->sharedMaterial = CityMaterials::Get(CityMaterials::BuildingMaterialName(level));
      r->shadowCastingMode = engine::ShadowCastingMode::On;
    }
  }
}
