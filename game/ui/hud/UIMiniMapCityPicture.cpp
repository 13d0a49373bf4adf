/*
 * Takes one picture of the city from straight above and keeps it current as buildings fall. The
 * first LateUpdate renders the scene twice through a temporary camera: once as it stands, for the
 * texture, and once without buildings, into bare_. Both pictures share one size and view, so a
 * pixel rectangle worked out through PixelOf fits either of them. Later LateUpdates only copy the
 * rectangles of collapsed buildings from bare_ into the texture.
 */
#include "game/ui/hud/UIMiniMapCityPicture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/BuildingsManager.h"
#include "game/world/WeedRingManager.h"

using namespace engine;

ENGINE_COMPONENT(UIMiniMapCityPicture);

namespace {
// People and cars move; the picture is the city they move through.
uint32_t CityLayers() {
  // Starting from all layers and taking some away means that a layer not named here is drawn.
  uint32_t mask = 0xFFFFFFFFu;
  for (int i = 0; i < 10; ++i) mask &= ~LayerMask::GetMask({"team" + std::to_string(i)});
  mask &= ~LayerMask::GetMask({"Npc", "Player", "Police", "Car", "UI", "Preview", "Push"});
  return mask;
}

// The fog of the street-level view would wash out a picture taken from this high up, and the
// sun's shadows would stay behind on the ground where a building has been cleared away.
class PlainDaylight {
 public:
  // The initialisers save the fog and find the sun before the body changes anything, and the
  // destructor puts back what was found rather than a fixed value. The light has to outlive this
  // object, since only a raw pointer to it is kept.
  PlainDaylight() : fog_(RenderSettings::fog), sun_(Light::main()) {
    RenderSettings::fog = false;
    if (sun_) {
      shadows_ = sun_->shadows;
      sun_->shadows = false;
    }
  }
  ~PlainDaylight() {
    RenderSettings::fog = fog_;
    if (sun_) sun_->shadows = shadows_;
  }

 private:
  bool fog_;
  Light* sun_;
  bool shadows_ = false;
};

// A collapsing building switches its colliders off as it starts to sink.
bool Collapsed(const GameObject* building, const Collider* box) {
  if (!building || building->isDestroying()) return true;
  // A building without a collider counts as collapsed only once it is gone or being destroyed.
  return box && !box->enabled();
}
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
  if (tried_) {
    if (texture_ && !bare_.empty()) ClearCollapsedBuildings();
    return;
  }
  // Set before anything can fail, so a missing ring or a failed render is not tried again every
  // frame.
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
  // Half the view's height in world units, so the map's z extent fills the picture from top to
  // bottom. The x extent fits because Draw gives the texture the map's proportions.
  camera.orthographicSize = ring.mapSize.z * 0.5f;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = height + 50.0f;
}

void UIMiniMapCityPicture::PixelOf(const WeedRingManager& ring, const Vector3& world, int width, int height, float& x,
                                   float& y) {
  const Vector3 local = ring.ConvertPosToMiniMap(world) * -1.0f;
  // Local units run from -512 to 512 about the centre: a local.x of 256 on a picture 1024 pixels
  // wide gives (0.25 + 0.5) * 1024 = 768. Points off the map land outside the picture, so
  // DrawBareCity clamps the results.
  x = (local.x / kMapUnits + 0.5f) * static_cast<float>(width);
  y = (local.y / kMapUnits + 0.5f) * static_cast<float>(height);
}

bool UIMiniMapCityPicture::Render(Camera& camera, std::vector<uint8_t>& pixels, int width, int height) {
  Renderer* renderer = Engine::Get() ? Engine::Get()->GetModule<Renderer>() : nullptr;
  if (!renderer) return false;
  RenderTexture target(width, height);
  target.name = "minimap/city";
  if (!target.Create()) return false;
  camera.targetTexture = &target;
  renderer->RenderCamera(camera);
  pixels = target.ReadPixels();
  // The target lives in this call's stack frame, so the camera must let go of it before the
  // return.
  camera.targetTexture = nullptr;
  // Four bytes per pixel. A read of any other size counts as failure, because the patch copies
  // index both buffers by this layout.
  return pixels.size() == static_cast<size_t>(width) * height * 4;
}

void UIMiniMapCityPicture::Draw(const WeedRingManager& ring) {
  if (ring.mapSize.x <= 0.0f || ring.mapSize.z <= 0.0f) return;
  Image* image = GetComponent<Image>();
  if (!image) return;
  const int width = std::max(16, texturePixels);
  // A map 400 wide and 300 deep at 1024 pixels across gives a height of 768.
  const int height = std::max(16, static_cast<int>(std::lround(width * ring.mapSize.z / ring.mapSize.x)));

  GameObject* eye = GameObject::Create("MiniMapCamera");
  auto* camera = eye->AddComponent<Camera>();
  FrameMap(*camera, ring, cameraHeight);
  camera->cullingMask = CityLayers();
  camera->backgroundColor = Color(0.36f, 0.67f, 0.86f, 1.0f);
  {
    // Spans both renders, so a patch copied from the bare picture matches the light of the ground
    // around it.
    PlainDaylight daylight;
    std::vector<uint8_t> pixels;
    if (Render(*camera, pixels, width, height)) {
      texture_ = std::make_shared<Texture2D>(width, height);
      texture_->name = "minimap/city";
      texture_->bytes() = std::move(pixels);
      texture_->Apply();
      DrawBareCity(*camera, ring, width, height);
    }
  }
  Object::DestroyImmediate(eye);
  if (!texture_) return;
  image->sprite = Sprites::WholeTexture(texture_, texture_->name);
  image->color = Color::white;
}

// The second picture, with every building's renderers off for the moment, and where each
// building stands on the pictures.
void UIMiniMapCityPicture::DrawBareCity(Camera& camera, const WeedRingManager& ring, int width, int height) {
  const BuildingsManager* manager = BuildingsManager::Instance();
  if (!manager) return;
  std::vector<MeshRenderer*> hidden;
  for (Transform* t : manager->transform()->children()) {
    std::vector<MeshRenderer*> renderers = t->gameObject()->GetComponentsInChildren<MeshRenderer>();
    if (renderers.empty()) continue;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (MeshRenderer* r : renderers) {
      const Bounds b = r->bounds();
      // The picture's axes run along world x and z, so two opposite corners span the footprint.
      // Both axes are turned round, which is why minimum and maximum are sorted out again in
      // pixels.
      for (const Vector3& corner : {b.min(), b.max()}) {
        float x, y;
        PixelOf(ring, corner, width, height, x, y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
      // Only renderers that were on are remembered, so one that was already off stays off after
      // the restore below.
      if (r->enabled()) {
        r->set_enabled(false);
        hidden.push_back(r);
      }
    }
    BuildingPatch patch;
    patch.building = t->gameObject();
    patch.box = t->gameObject()->GetComponent<Collider>();
    // One spare pixel on each side catches blended edges: 10.4 to 20.2 becomes 9 to 22, the last
    // excluded. A building wholly off the picture clamps to an empty patch.
    patch.x0 = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, width);
    patch.y0 = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, height);
    patch.x1 = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, width);
    patch.y1 = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, height);
    buildings_.push_back(patch);
  }
  // With bare_ empty, LateUpdate never looks for collapsed buildings and the first picture simply
  // stays as drawn.
  if (!Render(camera, bare_, width, height)) {
    bare_.clear();
    buildings_.clear();
  }
  for (MeshRenderer* r : hidden) r->set_enabled(true);
}

void UIMiniMapCityPicture::ClearCollapsedBuildings() {
  bool changed = false;
  std::vector<uint8_t>& bytes = texture_->bytes();
  const int width = texture_->width();
  for (BuildingPatch& patch : buildings_) {
    if (patch.cleared || !Collapsed(patch.building.get(), patch.box.get())) continue;
    patch.cleared = true;
    ++cleared_;
    changed = true;
    for (int y = patch.y0; y < patch.y1; ++y) {
      // Byte offset of the patch's first pixel in this row, the same in both buffers: width 1024,
      // y 2 and x0 10 give (2048 + 10) * 4 = 8232.
      const size_t row = (static_cast<size_t>(y) * width + patch.x0) * 4;
      std::copy(bare_.begin() + row, bare_.begin() + row + static_cast<size_t>(patch.x1 - patch.x0) * 4,
                bytes.begin() + row);
    }
  }
  // One upload covers all the buildings that fell in this frame.
  if (changed) texture_->Apply();
}
