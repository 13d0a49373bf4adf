/*
 * Builds the meshes of one city in a single pass when the component awakes. The buildings'
 * footprints and the street plan are read first, because the streets, the decorator's seed and the
 * placing of props depend on them. Ground and sea are made even when both are empty, and each
 * piece becomes a child object with its own renderer.
 */
#include "game/collect/CityModel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CityVisuals.h"
#include "game/world/models/CityMaterials.h"
#include "game/world/models/IslandModelBuilder.h"
#include "game/world/models/PropModelBuilder.h"
#include "game/world/models/StreetDecorator.h"
#include "game/world/models/StreetModelBuilder.h"

using namespace engine;

using CollectMode::CityModel;
ENGINE_COMPONENT(CityModel);

namespace CollectMode {

namespace {

constexpr float kSidewalkMetres = 2.5f;
// The decorator walks the island on a grid of metres: a huge island would never finish.
constexpr float kMaxIslandApothemMetres = 1000.0f;

MeshRenderer* AddRenderer(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                          const std::string& material, bool castShadows) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = CityMaterials::Get(material);
  r->shadowCastingMode = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
  return r;
}

}  // namespace

void CityModel::Awake() {
  Transform* buildings = transform()->Find("Buildings");
  Transform* crossings = transform()->Find("CrossPoints");
  // A missing child gives an empty list or plan, so a city without buildings or crossings still
  // gets its island.
  const std::vector<GroundRect> footprints =
      buildings ? CityVisuals::DressBuildings(buildings) : std::vector<GroundRect>{};
  const StreetPlan plan = crossings ? CityVisuals::ReadStreetPlan(crossings, kSidewalkMetres) : StreetPlan{};
  if (!plan.crossings.empty())
    AddRenderer("Streets", transform(), StreetModelBuilder::Build(plan), "CityGround", false);

  const float apothem = std::clamp(islandApothemMetres, 10.0f, kMaxIslandApothemMetres);
  AddRenderer("IslandGround", transform(), IslandModelBuilder::Ground(apothem), "CityGround", false);
  // The sea reaches at least 50 metres past the clamped apothem: at 190 the minimum is 240, so the
  // default 900 stands.
  AddRenderer("Sea", transform(), IslandModelBuilder::Sea(apothem, std::max(seaExtentMetres, apothem + 50.0f)),
              "CitySea", false)
      ->receiveShadows = false;
  if (!decorate) return;

  StreetDecorator decorator;
  // Keeps the decorator's island edge 6 metres inside the shore, 184 against 190 by default.
  decorator.islandApothem = apothem - 6.0f;
  decorator.shoreApothem = apothem;
  // Derived from the counts alone, so an unchanged city gets the same seed at each load: 20
  // crossings and 30 footprints give 158410.
  decorator.seed = static_cast<uint32_t>(plan.crossings.size() * 7919 + footprints.size());
  GameObject* props = GameObject::Create("Props", transform());
  for (const PropPlacement& p : decorator.Place(plan, footprints)) {
    // Only trees and lamps cast shadows; the other props are drawn without.
    const bool tall = p.prop == PropModelBuilder::Prop::RoundTree || p.prop == PropModelBuilder::Prop::PineTree ||
                      p.prop == PropModelBuilder::Prop::Lamp;
    MeshRenderer* r = AddRenderer("Prop", props->transform(), PropModelBuilder::Mesh(p.prop), "CityProps", tall);
    r->transform()->set_localPosition(p.position);
    r->transform()->set_localEulerAngles(Vector3(0, p.yawDegrees, 0));
  }
}

}  // namespace CollectMode
