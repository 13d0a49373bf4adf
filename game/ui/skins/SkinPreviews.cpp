#include "game/ui/skins/SkinPreviews.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/AgentModel.h"
#include "game/core/AnimatedMeshAnimator.h"
#include "game/core/GameTemplateData.h"
#include "game/core/models/SkinTable.h"

using namespace engine;

namespace {

// Far below the city and apart from the building pictures, on a layer no game camera draws.
const Vector3 kStage(0.0f, -5000.0f, 40.0f);
// The character stands about 1.9 m tall at scale one; the frame keeps a little air around it.
constexpr float kFrameHeight = 2.3f;

struct Cache {
  std::map<int, SpritePtr> sprites;
  std::vector<Color> colors;
  bool colorsRead = false;
  std::unique_ptr<Renderer> ownRenderer;  // for a context without an installed renderer
};
Cache& TheCache() {
  static Cache c;
  return c;
}

// The team colour the match dresses the skin in, so the shop shows the leader as it will look.
Color SkinColor(int skinId) {
  Cache& cache = TheCache();
  if (!cache.colorsRead) {
    cache.colorsRead = true;
    cache.colors = GameTemplateData::Load("config/GameTemplateData").skinColors;
  }
  if (skinId >= 0 && skinId < static_cast<int>(cache.colors.size())) return cache.colors[skinId];
  return SkinTable::Load().Get(skinId).teamColor;
}

void SetLayerRecursively(GameObject* go, int layer) {
  go->layer = layer;
  for (Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

std::shared_ptr<Texture2D> Draw(int skinId) {
  Cache& cache = TheCache();
  Renderer* renderer = Engine::Get() ? Engine::Get()->GetModule<Renderer>() : nullptr;
  if (!renderer) {
    if (!cache.ownRenderer) cache.ownRenderer = std::make_unique<Renderer>();
    renderer = cache.ownRenderer.get();
  }
  const int layer = LayerMask::NameToLayer("Preview");
  GameObject* stage = GameObject::Create("SkinPreview");
  stage->transform()->set_position(kStage);
  GameObject* model = AgentModel::BuildSkinModel(skinId, SkinColor(skinId), stage->transform());
  model->transform()->set_localPosition(Vector3::zero);
  // Turned a little towards the light so the face and the front of the clothes show.
  model->transform()->set_localRotation(Quaternion::Euler(0.0f, 200.0f, 0.0f));
  SetLayerRecursively(model, layer);
  model->SetActive(true);
  if (auto* animator = model->GetComponentInChildren<AnimatedMeshAnimator>()) animator->Play("idle", 0.0f);

  const Vector3 centre = kStage + Vector3(0.0f, kFrameHeight * 0.45f, 0.0f);
  GameObject* camObject = GameObject::Create("SkinPreviewCamera", stage->transform());
  camObject->transform()->set_position(centre + Vector3(0.0f, 0.35f, -1.0f).normalized() * 10.0f);
  camObject->transform()->LookAt(centre);
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kFrameHeight * 0.5f;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 30.0f;
  cam->backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
  cam->cullingMask = 1u << layer;
  std::shared_ptr<Texture2D> texture =
      renderer->RenderCameraToTexture(*cam, SkinPreviews::kSize, SkinPreviews::kSize, SkinPreviews::SpriteName(skinId));
  Object::DestroyImmediate(stage);
  return texture;
}

}  // namespace

std::string SkinPreviews::SpriteName(int skinId) {
  char name[32];
  std::snprintf(name, sizeof name, "preview/chara_%02d", skinId);
  return name;
}

SpritePtr SkinPreviews::GetSprite(int skinId) {
  Cache& cache = TheCache();
  if (auto it = cache.sprites.find(skinId); it != cache.sprites.end()) return it->second;
  if (skinId < 0) return nullptr;
  if (!HasGlContext()) {
    Log::WarningOnce("skin-previews-no-gl", "SkinPreviews: no GL context; no skin pictures can be drawn");
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = Draw(skinId);
  if (!texture) return nullptr;
  SpritePtr sprite = Sprites::WholeTexture(texture, SpriteName(skinId));
  cache.sprites.emplace(skinId, sprite);
  return sprite;
}

int SkinPreviews::CachedCount() { return static_cast<int>(TheCache().sprites.size()); }

void SkinPreviews::Clear() {
  Cache& cache = TheCache();
  cache.sprites.clear();
  cache.ownRenderer.reset();
}
