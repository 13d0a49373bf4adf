/*
 * Draws a picture of a building by setting up a small temporary scene, rendering it through its
 * own camera to a texture and tearing the scene down again. GetSprite builds on Get, and Get calls
 * Draw only when its cache has no picture of that name. Textures, sprites and a fallback renderer
 * share one cache that lasts until Clear. Level, size and style seed come from the name, but a
 * matching building in the running city overrides the size and the seed.
 */
#include "game/world/BuildingPreviews.h"

#include <algorithm>
#include <map>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/world/BuildingsManager.h"
#include "game/world/models/BuildingModelBuilder.h"
#include "game/world/models/CityMaterials.h"

using namespace engine;

namespace {

// Far below the city, on a layer no game camera draws, so a preview never shows in a match.
const Vector3 kStage(0.0f, -5000.0f, 0.0f);

struct Cache {
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
  std::map<std::string, SpritePtr> sprites;
  std::unique_ptr<Renderer> ownRenderer;  // for a context without an installed renderer
};
Cache& TheCache() {
  static Cache c;
  return c;
}

// The scene's building of that name when there is one: its full name seeds the same style the
// city shows, its box gives the same proportions.
void FindInScene(const std::string& name, std::string& seedName, Vector3& size) {
  const BuildingsManager* manager = BuildingsManager::Instance();
  if (!manager) return;
  for (Transform* t : manager->transform()->children()) {
    const std::string& full = t->gameObject()->name();
    // The part before the first space is compared, so "3_Office_5 (2)" answers to "3_Office_5"; a
    // name without a space is compared whole. The first match wins.
    if (full.substr(0, full.find(' ')) != name) continue;
    seedName = full;
    if (auto* box = t->gameObject()->GetComponent<BoxCollider>()) size = box->size();
    return;
  }
}

std::shared_ptr<Texture2D> Draw(const std::string& name) {
  Cache& cache = TheCache();
  Renderer* renderer = Engine::Get() ? Engine::Get()->GetModule<Renderer>() : nullptr;
  if (!renderer) {
    // Made once and kept in the cache, so later pictures reuse it.
    if (!cache.ownRenderer) cache.ownRenderer = std::make_unique<Renderer>();
    renderer = cache.ownRenderer.get();
  }
  const int level = BuildingsManager::LevelFromName(name);
  std::string seedName = name;
  // A default that stands unless FindInScene finds a building with a box; the level is capped here
  // to stay within the builder's known sizes.
  Vector3 size = BuildingModelBuilder::DefaultSize(std::min(level, BuildingModelBuilder::kMaxLevel));
  FindInScene(name, seedName, size);
  const BuildingModel model = BuildingModelBuilder::Build(level, size, BuildingModelBuilder::SeedFromName(seedName));

  const int layer = LayerMask::NameToLayer("Preview");
  GameObject* stage = GameObject::Create("BuildingPreview");
  stage->layer = layer;
  stage->transform()->set_position(kStage);
  GameObject* modelObject = GameObject::Create("Model", stage->transform());
  modelObject->layer = layer;
  modelObject->transform()->set_localScale(model.scale);
  auto* r = modelObject->AddComponent<MeshRenderer>();
  r->mesh = model.mesh;
  r->sharedMaterial = CityMaterials::Get(CityMaterials::BuildingMaterialName(level));

  // A three-quarter view from above, the whole box in frame whatever its proportions.
  const Vector3 centre = kStage + Vector3(0.0f, size.y * 0.5f, 0.0f);
  // Half the box's diagonal, so the box fits from any angle. A size of (2, 3, 6) has diagonal 7
  // and radius 3.5: the camera stands 14 away, sees 3.675 to each side of the centre and reaches
  // 28 deep. The floor of 0.5 keeps the view usable for a tiny or zero size.
  const float radius = std::max(0.5f * size.magnitude(), 0.5f);
  GameObject* camObject = GameObject::Create("PreviewCamera", stage->transform());
  camObject->transform()->set_position(centre + Vector3(-1.0f, 0.9f, -1.0f).normalized() * radius * 4.0f);
  camObject->transform()->LookAt(centre);
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = radius * 1.05f;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = radius * 8.0f;
  // Zero alpha leaves the area around the building transparent.
  cam->backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
  cam->cullingMask = 1u << layer;
  std::shared_ptr<Texture2D> texture =
      renderer->RenderCameraToTexture(*cam, BuildingPreviews::kSize, BuildingPreviews::kSize, "buildings/" + name);
  // Removed at once with the model and camera below it, so no stage is left when the next picture
  // is drawn at the same spot.
  Object::DestroyImmediate(stage);
  return texture;
}

}  // namespace

std::shared_ptr<Texture2D> BuildingPreviews::Get(const std::string& name) {
  Cache& cache = TheCache();
  if (auto it = cache.textures.find(name); it != cache.textures.end()) return it->second;
  if (name.empty()) return nullptr;
  // Checked after the cache, so pictures already drawn are still returned without a context.
  if (!HasGlContext()) {
    Log::WarningOnce("building-previews-no-gl", "BuildingPreviews: no GL context; no building pictures can be drawn");
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = Draw(name);
  // A failed drawing is not stored, so the next request tries again.
  if (texture) cache.textures.emplace(name, texture);
  return texture;
}

SpritePtr BuildingPreviews::GetSprite(const std::string& name) {
  Cache& cache = TheCache();
  if (auto it = cache.sprites.find(name); it != cache.sprites.end()) return it->second;
  std::shared_ptr<Texture2D> texture = Get(name);
  if (!texture) return nullptr;
  SpritePtr sprite = Sprites::WholeTexture(texture, "buildings/" + name);
  // Kept apart from the textures, so repeated requests share one sprite.
  cache.sprites.emplace(name, sprite);
  return sprite;
}

int BuildingPreviews::CachedCount() { return static_cast<int>(TheCache().textures.size()); }

void BuildingPreviews::Clear() {
  Cache& cache = TheCache();
  cache.sprites.clear();
  // This drops the cache's own share; a caller still holding a texture keeps it alive.
  cache.textures.clear();
  cache.ownRenderer.reset();
}
