#include "game/ui/hud/UIMiniMapCityPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/WeedRingManager.h"

using namespace engine;

ENGINE_COMPONENT(UIMiniMapCityPicture);

namespace {
// People and cars move; the picture is the city they move through.
uint32_t CityLayers() {
  uint32_t mask = 0xFFFFFFFFu;
  for (int i = 0; i < 10; ++i) mask &= ~LayerMask::GetMask({"team" + std::to_string(i)});
  mask &= ~LayerMask::GetMask({"Npc", "Player", "Police", "Car", "UI", "Preview", "Push"});
  return mask;
}

// The fog of the street-level view would wash out a picture taken from this high up.
class FogOff {
 public:
  FogOff() : was_(RenderSettings::fog) { RenderSettings::fog = false; }
  ~FogOff() { RenderSettings::fog = was_; }

 private:
  bool was_;
};
}  // namespace

void UIMiniMapCityPicture::Start() {
  if (auto* rt = GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
    rt->anchoredPosition = Vector2::zero;
    rt->sizeDelta = Vector2(kMapUnits, kMapUnits);
  }
}

// Drawn on the first frame rather than in Start: the city's own renderers are made in the
// Start of the city visuals, which may come after this one.
void UIMiniMapCityPicture::LateUpdate() {
  if (tried_) return;
  tried_ = true;
  const WeedRingManager* ring = WeedRingManager::Instance();
  if (!ring || !HasGlContext()) return;  // headless runs draw nothing
  Draw(*ring);
}

void UIMiniMapCityPicture::FrameMap(Camera& camera, const WeedRingManager& ring, float height) {
  const Transform* root = ring.ringRoot.get();
  const Vector3 centre = root ? root->position() : ring.transform()->position();
  camera.transform()->set_position(centre + Vector3(0.0f, height, 0.0f));
  // Looking down with its top towards world -z and its right towards world -x.
  camera.transform()->set_rotation(Quaternion::Euler(90.0f, 180.0f, 0.0f));
  camera.orthographic = true;
  camera.orthographicSize = ring.mapSize.z * 0.5f;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = height + 50.0f;
}

void UIMiniMapCityPicture::Draw(const WeedRingManager& ring) {
  if (ring.mapSize.x <= 0.0f || ring.mapSize.z <= 0.0f) return;
  Renderer* renderer = Engine::Get() ? Engine::Get()->GetModule<Renderer>() : nullptr;
  Image* image = GetComponent<Image>();
  if (!renderer || !image) return;
  const int width = std::max(16, texturePixels);
  const int height = std::max(16, static_cast<int>(std::lround(width * ring.mapSize.z / ring.mapSize.x)));

  GameObject* eye = GameObject::Create("MiniMapCamera");
  auto* camera = eye->AddComponent<Camera>();
  FrameMap(*camera, ring, cameraHeight);
  camera->cullingMask = CityLayers();
  camera->backgroundColor = Color(0.36f, 0.67f, 0.86f, 1.0f);
  RenderTexture target(width, height);
  target.name = "minimap/city";
  if (target.Create()) {
    FogOff fogOff;
    camera->targetTexture = &target;
    renderer->RenderCamera(*camera);
    std::vector<uint8_t> pixels = target.ReadPixels();
    if (pixels.size() == static_cast<size_t>(width) * height * 4) {
      texture_ = std::make_shared<Texture2D>(width, height);
      texture_->name = target.name;
      texture_->bytes() = std::move(pixels);
      texture_->Apply();
    }
    camera->targetTexture = nullptr;
  }
  Object::DestroyImmediate(eye);
  if (!texture_) return;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture_->name;
  sprite->texture = texture_;
  sprite->rect = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  image->sprite = sprite;
  image->color = Color::white;
}
