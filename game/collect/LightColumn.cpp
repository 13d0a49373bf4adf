#include "game/collect/LightColumn.h"

#include <cmath>
#include <numbers>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

using CollectMode::LightColumn;
ENGINE_COMPONENT(LightColumn);

namespace CollectMode {

namespace {

constexpr int kSides = 16;
constexpr int kBands = 4;  // rings up the tube, so the fade is smooth and not one long gradient

// Two walls (outer and inner glow), each a ring of quads whose alpha falls with height.
void AddWall(Mesh& mesh, float radius) {
  const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  for (int b = 0; b <= kBands; ++b) {
    const float h = static_cast<float>(b) / kBands;
    const float alpha = 1.0f - h * (2.0f - h) * 0.9f;  // strong at the foot, a trace at the top
    for (int s = 0; s <= kSides; ++s) {
      const float a = 2.0f * std::numbers::pi_v<float> * s / kSides;
      mesh.vertices.emplace_back(std::cos(a) * radius, h, std::sin(a) * radius);
      mesh.normals.emplace_back(std::cos(a), 0.0f, std::sin(a));
      mesh.colors.emplace_back(1.0f, 1.0f, 1.0f, alpha);
    }
  }
  const uint32_t row = kSides + 1;
  for (int b = 0; b < kBands; ++b)
    for (int s = 0; s < kSides; ++s) {
      const uint32_t i = first + b * row + s;
      mesh.triangles.insert(mesh.triangles.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
}

}  // namespace

std::shared_ptr<Mesh> LightColumn::Tube() {
  auto tube = std::make_shared<Mesh>();
  tube->name = "LightColumn";
  AddWall(*tube, 0.5f);
  AddWall(*tube, 0.32f);
  tube->Apply();
  return tube;
}

void LightColumn::Awake() {
  // A copy made from a template already has its renderer.
  auto* r = GetComponent<MeshRenderer>();
  if (!r) r = gameObject()->AddComponent<MeshRenderer>();
  r->mesh = Tube();
  r->sharedMaterial = Material::CreateUnlit(color);
  r->receiveShadows = false;
}

void LightColumn::Update() { transform()->Rotate(Vector3(0.0f, spinDegreesPerSecond * Time::deltaTime, 0.0f)); }

}  // namespace CollectMode
