/*
 * Generates the island's ground and the sea around it as flat-shaded octagons with colours in the
 * vertices. Ring makes the sloping or level bands, Ground puts a grass fan inside its beach, and
 * Sea leaves the middle open. Both need the same apothem, or beach and water no longer meet.
 */
#include "game/world/models/IslandModelBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "game/world/models/CityPalette.h"

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// Corner k of the octagon with the given apothem at height y.
Vector3 Corner(int k, float apothem, float y) {
  // The apothem reaches the middle of an edge and corners lie farther out: apothem 100 puts them
  // at 108.24. The half-step start angle turns edges, not corners, toward the axes.
  const float circum = apothem / std::cos(engine::Mathf::PI / 8.0f);
  const float a = engine::Mathf::PI / 8.0f + static_cast<float>(k) * engine::Mathf::PI / 4.0f;
  return Vector3(std::sin(a) * circum, y, std::cos(a) * circum);
}

// A ring between two octagons with colours per edge: the colours blend across it.
void Ring(Mesh& m, float inner, float outer, float yIn, float yOut, const Color& cIn, const Color& cOut) {
  for (int k = 0; k < 8; ++k) {
    // Indices start after whatever the mesh already holds, so rings can follow other shapes in one
    // mesh.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const Vector3 p[4] = {Corner(k, inner, yIn), Corner(k + 1, inner, yIn), Corner(k + 1, outer, yOut),
                          Corner(k, outer, yOut)};
    const Vector3 n = Vector3::Cross(p[1] - p[0], p[3] - p[0]).normalized();
    const Vector3 up = n.y < 0 ? -n : n;
    for (int i = 0; i < 4; ++i) {
      m.vertices.push_back(p[i]);
      m.normals.push_back(up);
      m.colors.push_back(i < 2 ? cIn : cOut);
      m.uv.push_back(engine::Vector2(0, 0));
    }
    // Wound so the face looks up: Cross(b - a, c - a) must point to +y.
    const bool flip = Vector3::Cross(p[1] - p[0], p[2] - p[0]).y < 0;
    if (flip)
      m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
      m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

std::shared_ptr<Mesh> IslandModelBuilder::Ground(float apothem) {
  auto mesh = std::make_shared<Mesh>();
  Mesh& m = *mesh;
  m.name = "IslandGround";
  for (int k = 0; k < 8; ++k)
    engine::MeshBuilder::AddTriangle(m, Vector3::zero, Corner(k, apothem, 0.0f), Corner(k + 1, apothem, 0.0f),
                                     Vector3::up, CityPalette::grass);
  // The beach ends half a metre under the water plane, so its outer edge lies below the sea's
  // surface.
  Ring(m, apothem, apothem + kBeachMetres, 0.0f, kWaterY - 0.5f, CityPalette::sand,
       CityPalette::Shade(CityPalette::sand, -0.08f));
  m.Apply();
  return mesh;
}

std::shared_ptr<Mesh> IslandModelBuilder::Sea(float apothem, float seaExtent) {
  auto mesh = std::make_shared<Mesh>();
  Mesh& m = *mesh;
  m.name = "Sea";
  const float shoreEnd = apothem + kShoreMetres;
  Ring(m, apothem, shoreEnd, kWaterY, kWaterY, CityPalette::shore, CityPalette::sea);
  // Keeps this ring at least 10 wide for a small seaExtent; an outer size below the inner one
  // would fold it back over the shore.
  Ring(m, shoreEnd, std::max(seaExtent, shoreEnd + 10.0f), kWaterY, kWaterY, CityPalette::sea, CityPalette::sea);
  m.Apply();
  return mesh;
}
