/*
 * Turns the scene's plain objects into a drawn city, once, in Start. Building footprints and the
 * street plan are gathered first, because the coast may take its size from them and the props are
 * placed around them; DressCoast then returns the apothem that Decorate works with. Each mesh goes
 * through AddRenderer onto a new child object, under the scene object it dresses or under this
 * component's own. A missing root object is tolerated, so the remaining parts of the city are
 * still built.
 */
#include "game/world/CityVisuals.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/world/RoadPoint.h"
#include "game/world/models/BuildingModelBuilder.h"
#include "game/world/models/CityMaterials.h"
#include "game/world/models/CityPalette.h"
#include "game/world/models/IslandModelBuilder.h"
#include "game/world/models/MeshParts.h"
#include "game/world/models/PropModelBuilder.h"
#include "game/world/models/StreetDecorator.h"
#include "game/world/models/StreetModelBuilder.h"

ENGINE_COMPONENT(CityVisuals);

using engine::BoxCollider;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kRoadReachMetres = 100.0f;  // as far as the road graph looks for a neighbour
constexpr float kQuayHeightMetres = 1.1f;   // the walls stop crowds at 3 m; drawn low so the beach shows

// Leaves the new object's local transform as created; a caller that needs an offset, rotation or
// scale sets it through the returned renderer.
MeshRenderer* AddRenderer(const std::string& name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                          const std::string& material, bool castShadows) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = CityMaterials::Get(material);
  r->shadowCastingMode = castShadows ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
  return r;
}

Transform* Root(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->transform() : nullptr;
}

// Collider sizes are local, so the full parent scale is applied: a 2 x 1 x 4 box under a scale of
// 3 gives 6 x 3 x 12. Rotation plays no part; x and z remain the box's own axes.
Vector3 WorldSize(const BoxCollider& box) { return Vector3::Scale(box.size(), box.transform()->lossyScale()); }

}  // namespace

void CityVisuals::Start() {
  // Both conditions must hold, so a start of 0 or an end at or before the start leaves the render
  // settings untouched.
  if (fogStartMetres > 0.0f && fogEndMetres > fogStartMetres) {
    engine::RenderSettings::fogStartDistance = fogStartMetres;
    engine::RenderSettings::fogEndDistance = fogEndMetres;
  }
  const std::vector<GroundRect> buildings = DressBuildings(Root("Buildings"));
  const StreetPlan plan = ReadStreetPlan(Root("CrossPoints"), sidewalkMetres);
  if (!plan.crossings.empty()) {
    AddRenderer("Streets", transform(), StreetModelBuilder::Build(plan), "CityGround", false);
  }
  const float apothem = DressCoast(plan, buildings);
  if (decorate) Decorate(plan, buildings, apothem);
}

std::vector<GroundRect> CityVisuals::DressBuildings(Transform* root) {
  std::vector<GroundRect> footprints;
  if (!root) {
    engine::Log::WarningOnce("CityVisuals:Buildings",
                             "CityVisuals: no \"Buildings\" object; the city has no buildings");
    return footprints;
  }
  // Models are added under each building, not under root, so the list being walked does not
  // change.
  for (Transform* t : root->children()) {
    GameObject* go = t->gameObject();
    const std::string& name = go->name();
    auto* box = go->GetComponent<BoxCollider>();
    const int level = BuildingModelBuilder::LevelFromName(name);
    Vector3 size = box ? box->size() : BuildingModelBuilder::DefaultSize(level);
    // Without a collider the centre sits at half the height, which puts the base on the object's
    // origin just as a box resting on the ground would.
    Vector3 centre = box ? box->center() : Vector3(0, size.y * 0.5f, 0);
    if (!box) engine::Log::Warning("building {}: no BoxCollider; using the level's usual size", name);
    const BuildingModel model = BuildingModelBuilder::Build(level, size, BuildingModelBuilder::SeedFromName(name));
    MeshRenderer* r = AddRenderer("Model", t, model.mesh, CityMaterials::BuildingMaterialName(level), true);
    // The model's origin goes to the bottom face of the box: a centre at 3 with a height of 6
    // gives a local y of 0.
    r->transform()->set_localPosition(Vector3(centre.x, centre.y - size.y * 0.5f, centre.z));
    r->transform()->set_localScale(model.scale);
    const Vector3 world = Vector3::Scale(size, t->lossyScale());
    // The footprint is wanted in world metres on the ground plane: a building 4 wide at scale 2,
    // centred on x = 10, covers 6 to 14.
    const Vector3 at = t->TransformPoint(Vector3(centre.x, 0, centre.z));
    footprints.push_back({at.x - world.x * 0.5f, at.z - world.z * 0.5f, at.x + world.x * 0.5f, at.z + world.z * 0.5f});
  }
  return footprints;
}

StreetPlan CityVisuals::ReadStreetPlan(Transform* root, float sidewalk) {
  StreetPlan plan;
  plan.sidewalkMetres = sidewalk;
  if (!root) return plan;
  // One non-negative neighbour on any RoadPoint is enough to use the recorded links for the whole
  // plan; the axis search runs only when there are none at all.
  bool recorded = false;
  for (Transform* t : root->children()) {
    StreetPlan::Crossing c;
    c.position = t->position();
    c.position.y = 0.0f;
    if (auto* box = t->gameObject()->GetComponent<BoxCollider>()) {
      const Vector3 s = WorldSize(*box);
      c.sizeX = s.x, c.sizeZ = s.z;
    }
    // Added for every child, with or without a collider or RoadPoint, so that a crossing's index
    // equals its child index. The recorded neighbours and the GetChild call below depend on that.
    plan.crossings.push_back(c);
    if (auto* road = t->gameObject()->GetComponent<RoadPoint>())
      recorded =
          recorded || std::any_of(road->closePoints.begin(), road->closePoints.end(), [](int n) { return n >= 0; });
  }
  if (!recorded) {
    plan.ConnectAlongAxes(kRoadReachMetres);
    return plan;
  }
  // Two crossings may each list the other. Storing the smaller index first makes 5 to 2 and 2 to 5
  // the same pair (2, 5), so the road is added once.
  std::set<std::pair<int, int>> seen;
  const int n = static_cast<int>(plan.crossings.size());
  for (int i = 0; i < n; ++i) {
    auto* road = root->GetChild(i)->gameObject()->GetComponent<RoadPoint>();
    if (!road) continue;
    for (int other : road->closePoints) {
      // Drops empty entries, indices beyond the crossings and links from a crossing to itself.
      if (other < 0 || other >= n || other == i) continue;
      if (seen.insert({std::min(i, other), std::max(i, other)}).second)
        plan.roads.push_back({std::min(i, other), std::max(i, other)});
    }
  }
  return plan;
}

// Draws the quays, then settles the apothem, then draws the ground and sea with it. A configured
// apothem wins over the walls' average, which wins over the extent of buildings and crossings; the
// quays are drawn in each case.
float CityVisuals::DressCoast(const StreetPlan& plan, const std::vector<GroundRect>& buildings) {
  // The island reaches the outer face of its walls; without walls, a little past everything on it.
  float apothem = 0.0f;
  int walls = 0;
  if (Transform* root = Root("Walls")) {
    for (Transform* t : root->children()) {
      auto* box = t->gameObject()->GetComponent<BoxCollider>();
      if (!box) continue;
      const Vector3 size = WorldSize(*box);
      const Vector3 p = t->position();
      // Sums each wall's ground distance from the world origin plus half its thickness, to be
      // averaged below. A wall at x 30, z 40 and 2 thick adds 50 + 1 = 51.
      apothem += std::sqrt(p.x * p.x + p.z * p.z) + size.z * 0.5f;
      ++walls;
      const Vector3 quay(size.x, kQuayHeightMetres, size.z);
      auto mesh = std::make_shared<engine::Mesh>();
      MeshParts::Box(*mesh, Vector3(-quay.x * 0.5f, 0, -quay.z * 0.5f), Vector3(quay.x * 0.5f, quay.y, quay.z * 0.5f),
                     CityPalette::quay, CityPalette::trim);
      mesh->Apply();
      mesh->name = "Quay";
      AddRenderer("Quay", t, mesh, "CityGround", false)
          ->transform()
          ->set_localPosition(box->center() - Vector3(0, box->center().y, 0));
    }
  }
  if (islandApothemMetres > kMaxIslandApothemMetres) {
    // The decorator walks the island on a grid of metres: a huge island never finishes.
    engine::Log::Warning("CityVisuals: islandApothemMetres {} is more than {} m; using {}", islandApothemMetres,
                         kMaxIslandApothemMetres, kMaxIslandApothemMetres);
    // Written back to the field after the warning, which therefore still shows the configured
    // value.
    islandApothemMetres = kMaxIslandApothemMetres;
  }
  if (islandApothemMetres > 0.0f) {
    apothem = islandApothemMetres;
  } else if (walls > 0) {
    apothem /= static_cast<float>(walls);
  } else {
    // With no walls the apothem is still 0 here, and grows to the farthest edge on either axis.
    for (const GroundRect& r : buildings)
      apothem = std::max({apothem, std::fabs(r.x0), std::fabs(r.x1), std::fabs(r.z0), std::fabs(r.z1)});
    for (int i = 0; i < static_cast<int>(plan.crossings.size()); ++i) {
      const GroundRect r = plan.CrossingRect(i);
      apothem = std::max({apothem, std::fabs(r.x0), std::fabs(r.x1), std::fabs(r.z0), std::fabs(r.z1)});
    }
    // A farthest edge at 80 m gives 88 + 12 = 100 m; an empty city still gets 12 m.
    apothem = apothem * 1.1f + 12.0f;
  }
  AddRenderer("IslandGround", transform(), IslandModelBuilder::Ground(apothem), "CityGround", false);
  AddRenderer("Sea", transform(), IslandModelBuilder::Sea(apothem, seaExtentMetres), "CitySea", false)->receiveShadows =
      false;
  return apothem;
}

void CityVisuals::Decorate(const StreetPlan& plan, const std::vector<GroundRect>& buildings, float apothem) {
  StreetDecorator decorator;
  // Scattering stops 6 m short of the coast, so 100 becomes 94. Zero is passed when it is switched
  // off, while the shore keeps the full value.
  decorator.islandApothem = scatterTrees ? apothem - 6.0f : 0.0f;
  decorator.shoreApothem = apothem;
  // Depends on the two counts alone, so a scene gets the same seed on every run: 10 crossings and
  // 25 buildings give 79215.
  decorator.seed = static_cast<uint32_t>(plan.crossings.size() * 7919 + buildings.size());
  GameObject* props = GameObject::Create("Props", transform());
  for (const PropPlacement& p : decorator.Place(plan, buildings)) {
    // Trees and lamps cast shadows; the other props do not.
    const bool tall = p.prop == PropModelBuilder::Prop::RoundTree || p.prop == PropModelBuilder::Prop::PineTree ||
                      p.prop == PropModelBuilder::Prop::Lamp;
    MeshRenderer* r = AddRenderer("Prop", props->transform(), PropModelBuilder::Mesh(p.prop), "CityProps", tall);
    r->transform()->set_position(p.position);
    r->transform()->set_eulerAngles(Vector3(0, p.yawDegrees, 0));
  }
}
