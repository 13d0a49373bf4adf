/*
 * Assembles small decoration meshes from boxes, prisms and stretched balls, and keeps one finished
 * mesh per kind in a cache. A request looks up the kind's slot and builds the model when the slot
 * is empty, so later callers share the same object. Changing a returned mesh therefore changes it
 * for all its holders. The ground radii are written by hand, apart from the geometry, and must be
 * revised together with the model sizes.
 */
#include "game/world/models/PropModelBuilder.h"

#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshBuilder.h"
#include "game/world/models/CityPalette.h"
#include "game/world/models/MeshParts.h"

using engine::Color;
using engine::Matrix4x4;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;
using Prop = PropModelBuilder::Prop;

namespace {

// One coarse ball serves for all foliage; `scale` stretches it per axis, and the fixed yaw turns
// its facets off the world axes.
void Blob(engine::Mesh& m, const Vector3& at, const Vector3& scale, const Color& c) {
  auto ball = MeshBuilder::Sphere(0.5f, 3, 6, c);
  MeshBuilder::Append(m, *ball, Matrix4x4::TRS(at, Quaternion::Euler(0, 30, 0), scale));
}

std::shared_ptr<engine::Mesh> Build(Prop prop) {
  auto mesh = std::make_shared<engine::Mesh>();
  engine::Mesh& m = *mesh;
  switch (prop) {
    case Prop::RoundTree:
      MeshParts::Cylinder(m, Vector3::zero, 0.16f, 0.12f, 1.3f, 5, CityPalette::trunk, CityPalette::trunk);
      Blob(m, Vector3(0, 2.0f, 0), Vector3(2.1f, 1.8f, 2.1f), CityPalette::leaves);
      Blob(m, Vector3(0.35f, 2.6f, -0.2f), Vector3(1.2f, 1.1f, 1.2f), CityPalette::Shade(CityPalette::leaves, 0.18f));
      m.name = "RoundTree";
      break;
    case Prop::PineTree:
      MeshParts::Cylinder(m, Vector3::zero, 0.15f, 0.12f, 0.8f, 5, CityPalette::trunk, CityPalette::trunk);
      // The cones overlap, the lower from 0.7 to 2.4 and the upper from 1.6 to 3.1, which hides
      // the upper one's open underside. The trunk ends at 0.8, just inside the lower cone.
      MeshParts::Cylinder(m, Vector3(0, 0.7f, 0), 1.05f, 0.0f, 1.7f, 6, CityPalette::grassDark, CityPalette::grassDark);
      MeshParts::Cylinder(m, Vector3(0, 1.6f, 0), 0.78f, 0.0f, 1.5f, 6,
                          CityPalette::Shade(CityPalette::grassDark, 0.15f), CityPalette::grassDark);
      m.name = "PineTree";
      break;
    case Prop::Bush:
      Blob(m, Vector3(0, 0.4f, 0), Vector3(1.4f, 0.85f, 1.1f), CityPalette::Shade(CityPalette::leaves, 0.08f));
      Blob(m, Vector3(0.45f, 0.5f, 0.1f), Vector3(0.7f, 0.6f, 0.7f), Color(1.0f, 0.72f, 0.80f));
      m.name = "Bush";
      break;
    case Prop::Bench: {
      const Color wood(0.96f, 0.74f, 0.55f), iron(0.45f, 0.47f, 0.55f);
      MeshParts::Box(m, Vector3(-0.8f, 0.0f, -0.2f), Vector3(-0.7f, 0.42f, 0.2f), iron);
      MeshParts::Box(m, Vector3(0.7f, 0.0f, -0.2f), Vector3(0.8f, 0.42f, 0.2f), iron);
      MeshParts::Box(m, Vector3(-0.9f, 0.42f, -0.25f), Vector3(0.9f, 0.5f, 0.22f), wood);
      MeshParts::Box(m, Vector3(-0.9f, 0.6f, 0.18f), Vector3(0.9f, 0.92f, 0.26f), wood);
      m.name = "Bench";
      break;
    }
    case Prop::Lamp: {
      const Color pole(0.42f, 0.45f, 0.56f);
      MeshParts::Cylinder(m, Vector3::zero, 0.14f, 0.1f, 0.35f, 6, pole, pole);
      // The parts stack by height: foot to 0.35, pole to 3.2, head to 3.55, cap to 3.8. Moving one
      // means moving those above it.
      MeshParts::Box(m, Vector3(-0.05f, 0.35f, -0.05f), Vector3(0.05f, 3.2f, 0.05f), pole);
      MeshParts::Box(m, Vector3(-0.22f, 3.2f, -0.22f), Vector3(0.22f, 3.55f, 0.22f), Color(1.0f, 0.95f, 0.72f), pole);
      MeshParts::Pyramid(m, Vector3(-0.3f, 3.55f, -0.3f), Vector3(0.3f, 3.8f, 0.3f), pole);
      m.name = "Lamp";
      break;
    }
    case Prop::Count: break;
  }
  // Trees a little larger than life: from the match camera they should read as trees, not dots.
  if (prop == Prop::RoundTree || prop == Prop::PineTree)
    for (Vector3& v : m.vertices) v = v * 1.35f;
  // Comes after the enlargement, so that the scaled vertices are the ones applied. Scaling about
  // the origin keeps the foot at y = 0.
  m.Apply();
  return mesh;
}

// A function-local static is created on first use, so it is ready whatever the order of static
// initialisation elsewhere.
std::array<std::shared_ptr<engine::Mesh>, static_cast<size_t>(Prop::Count)>& Cache() {
  static std::array<std::shared_ptr<engine::Mesh>, static_cast<size_t>(Prop::Count)> cache;
  return cache;
}

}  // namespace

std::shared_ptr<engine::Mesh> PropModelBuilder::Mesh(Prop prop) {
  // `prop` must be a real kind: Count equals the array's size and would index past its end.
  auto& slot = Cache()[static_cast<size_t>(prop)];
  if (!slot) slot = Build(prop);
  return slot;
}

// Tree radii must cover the 1.35 enlargement: the pine's 1.05 cone grows to about 1.42, within
// 1.5.
float PropModelBuilder::Radius(Prop prop) {
  switch (prop) {
    case Prop::RoundTree: return 1.6f;
    case Prop::PineTree: return 1.5f;
    case Prop::Bush: return 0.8f;
    case Prop::Bench: return 0.95f;
    case Prop::Lamp: return 0.3f;
    case Prop::Count: break;
  }
  return 0.5f;
}

void PropModelBuilder::ClearCache() {
  // Holders keep their meshes alive through their own pointers; the next request builds a separate
  // new one.
  for (auto& m : Cache()) m.reset();
}
