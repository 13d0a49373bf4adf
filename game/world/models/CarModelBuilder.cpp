/*
 * Assembles a low-poly car from boxes, quads and wheels and hands out one shared mesh per colour.
 * Create makes the car object and its model child, Mesh wraps the colour index and looks in the
 * cache, and BuildCar runs only when that slot is empty. BuildCar stacks skirt, deck and cabin,
 * each starting at the height where the one below ends, so their heights have to change together.
 */
#include "game/world/models/CarModelBuilder.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/models/CityMaterials.h"
#include "game/world/models/CityPalette.h"
#include "game/world/models/MeshParts.h"

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// Brighter than the facades: cars should pop against the grey roads.
constexpr Color kCarColours[CarModelBuilder::kColourCount] = {{1.0f, 0.48f, 0.46f, 1.0f},  {0.40f, 0.66f, 1.0f, 1.0f},
                                                              {1.0f, 0.84f, 0.34f, 1.0f},  {0.42f, 0.84f, 0.64f, 1.0f},
                                                              {0.70f, 0.56f, 0.96f, 1.0f}, {0.98f, 0.97f, 0.95f, 1.0f}};

constexpr float kHalfWidth = 0.88f, kHalfLength = 1.85f;

// The cabin stands on the deck's top at 0.95, so it has no floor quad; raising the deck means
// raising y0 too.
void Cabin(engine::Mesh& m, const Color& body, const Color& roof) {
  // A trapezoid cabin: bottom outline larger than the roof, glass on its sloped faces.
  const float y0 = 0.95f, y1 = 1.55f;
  const float bx = 0.78f, tx = 0.66f, bz0 = -0.95f, bz1 = 0.95f, tz0 = -0.45f, tz1 = 0.7f;
  const Vector3 b00(-bx, y0, bz0), b10(bx, y0, bz0), b11(bx, y0, bz1), b01(-bx, y0, bz1);
  const Vector3 t00(-tx, y1, tz0), t10(tx, y1, tz0), t11(tx, y1, tz1), t01(-tx, y1, tz1);
  MeshBuilder::AddQuad(m, t00, t10, t11, t01, Vector3::up, roof);
  MeshBuilder::AddQuad(m, b00, b10, t10, t00, Vector3(0, 0.5f, -1), CityPalette::glass);  // windscreen
  MeshBuilder::AddQuad(m, b01, b11, t11, t01, Vector3(0, 0.5f, 1), CityPalette::glass);   // rear window
  // The side leans in by 0.12 over a height of 0.6, a slope of 0.2, which is the y part of this
  // normal.
  MeshBuilder::AddQuad(m, b10, b11, t11, t10, Vector3(1, 0.2f, 0), body);
  MeshBuilder::AddQuad(m, b00, b01, t01, t00, Vector3(-1, 0.2f, 0), body);
  // Side windows: two panes a side, just proud of the cabin's slanted side.
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 n(s, 0.2f, 0);
    const float xb = s * (bx - 0.03f) + s * 0.02f, xt = s * (tx + 0.02f);
    // Maps t, a fraction of the cabin's height, and z to a point on the pane's slanted plane: t =
    // 0.18 gives y = 1.058.
    auto at = [&](float t, float z) { return Vector3(xb + (xt - xb) * t, y0 + (y1 - y0) * t, z); };
    // Both panes narrow toward the top to stay inside the cabin's outline; the gap from z = -0.05
    // to 0.08 leaves a pillar in body colour.
    MeshBuilder::AddQuad(m, at(0.18f, -0.78f), at(0.18f, -0.05f), at(0.85f, -0.05f), at(0.85f, -0.38f), n,
                         CityPalette::glass);
    MeshBuilder::AddQuad(m, at(0.18f, 0.08f), at(0.18f, 0.8f), at(0.85f, 0.62f), at(0.85f, 0.08f), n,
                         CityPalette::glass);
  }
}

// Indexes kCarColours directly, so colour must already lie in 0..5; Mesh sees to that.
std::shared_ptr<engine::Mesh> BuildCar(int colour) {
  auto mesh = std::make_shared<engine::Mesh>();
  engine::Mesh& m = *mesh;
  const Color body = kCarColours[colour];
  const Color lower = CityPalette::Shade(body, -0.12f);
  // Colour 5 is already near white and lightening it would hardly show, so it gets a coral roof
  // instead.
  const Color roof = colour == 5 ? CityPalette::coral : CityPalette::Shade(body, 0.45f);
  // Body: a darker skirt and a lighter hood deck on top of it.
  MeshParts::Box(m, Vector3(-kHalfWidth, 0.28f, -kHalfLength), Vector3(kHalfWidth, 0.62f, kHalfLength), lower);
  MeshParts::Box(m, Vector3(-kHalfWidth + 0.04f, 0.62f, -kHalfLength + 0.05f),
                 Vector3(kHalfWidth - 0.04f, 0.95f, kHalfLength - 0.08f), body);
  Cabin(m, body, roof);
  // Bumpers.
  MeshParts::Box(m, Vector3(-kHalfWidth + 0.02f, 0.22f, -kHalfLength - 0.08f),
                 Vector3(kHalfWidth - 0.02f, 0.46f, -kHalfLength + 0.1f), CityPalette::trim);
  MeshParts::Box(m, Vector3(-kHalfWidth + 0.02f, 0.22f, kHalfLength - 0.1f),
                 Vector3(kHalfWidth - 0.02f, 0.46f, kHalfLength + 0.08f), CityPalette::trim);
  // Head and tail lights.
  for (float s : {-1.0f, 1.0f}) {
    // The deck's front face is at kHalfLength - 0.08, so the headlights stand 1 cm before it; the
    // tail lights clear the back face by the same 1 cm.
    MeshParts::Quad(m, Vector3(s * 0.58f, 0.78f, kHalfLength - 0.07f), Vector3::right, Vector3::up, 0.17f, 0.09f,
                    Vector3::forward, Color(1.0f, 0.97f, 0.78f));
    MeshParts::Quad(m, Vector3(s * 0.6f, 0.78f, -kHalfLength + 0.04f), Vector3::right, Vector3::up, 0.15f, 0.08f,
                    Vector3::back, Color(0.95f, 0.30f, 0.34f));
  }
  // Wheels, sticking out a little from the body for the toy look.
  const Color tyre(0.28f, 0.27f, 0.32f), hub(0.86f, 0.86f, 0.9f);
  // The centre height equals the wheel radius, 0.36, so the tyres touch y = 0.
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.18f, 1.22f}) MeshParts::Wheel(m, Vector3(x, 0.36f, z), 0.36f, 0.3f, 8, tyre, hub);
  m.Apply();
  m.name = "Car_" + std::to_string(colour);
  return mesh;
}

std::array<std::shared_ptr<engine::Mesh>, CarModelBuilder::kColourCount>& Cache() {
  static std::array<std::shared_ptr<engine::Mesh>, CarModelBuilder::kColourCount> cache;
  return cache;
}

}  // namespace

std::shared_ptr<engine::Mesh> CarModelBuilder::Mesh(int colour) {
  // The second modulo brings negatives into range: -1 gives -1 + 6 = 5, and 8 gives 2.
  const int c = ((colour % kColourCount) + kColourCount) % kColourCount;
  auto& slot = Cache()[c];
  if (!slot) slot = BuildCar(c);
  return slot;
}

engine::GameObject* CarModelBuilder::Create(const std::string& name, int colour, engine::Transform* parent) {
  engine::GameObject* car = parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
  engine::GameObject* model = engine::GameObject::Create("Model", car->transform());
  model->transform()->SetAsFirstSibling();
  auto* r = model->AddComponent<engine::MeshRenderer>();
  r->mesh = Mesh(colour);
  r->sharedMaterial = CityMaterials::Get("CityCars");
  r->shadowCastingMode = engine::ShadowCastingMode::On;
  return car;
}

// Releases only the cache's references; the next Mesh call for a colour builds a new object, so
// later cars no longer share a mesh with earlier ones.
void CarModelBuilder::ClearCache() {
  for (auto& m : Cache()) m.reset();
}
