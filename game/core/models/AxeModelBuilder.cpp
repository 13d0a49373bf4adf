/*
 * Assembles the axe from coloured boxes and a hand-made blade, all in one mesh. Get is the cached
 * way in and calls Build once per colour; Build makes a new mesh on each call. The colours sit in
 * the mesh, so one material serves them all.
 */
#include "game/core/models/AxeModelBuilder.h"

#include "engine/render/MeshBuilder.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;

namespace {
const Color kWood(0.62f, 0.42f, 0.26f);
const Color kSteel(0.78f, 0.82f, 0.88f);
const Color kEdge(0.96f, 0.97f, 1.0f);

void AddBox(Mesh& m, const Vector3& at, const Vector3& size, const Color& c) {
  MeshBuilder::Append(m, *MeshBuilder::Box(size, c), Matrix4x4::Translate(at));
}

// The blade: a flat wedge flaring from the haft to a wide edge at +z.
void AddBlade(Mesh& m, float y) {
  const float t = 0.07f;  // thickness at the haft, metres; the edge is thin
  const Vector3 a(0, y + 0.10f, 0.06f), b(0, y - 0.10f, 0.06f), c(0, y - 0.21f, 0.36f), d(0, y + 0.21f, 0.36f);
  const Vector3 hx(t * 0.5f, 0, 0), ex(0.012f, 0, 0);
  // Two sides, the cutting edge, the top and the bottom. The back at z = 0.06 needs no face: it
  // lies inside the head box, which reaches z = 0.07.
  for (float s : {-1.0f, 1.0f})
    MeshBuilder::AddQuad(m, a + hx * s, b + hx * s, c + ex * s, d + ex * s, Vector3(s, 0, 0), kSteel);
  MeshBuilder::AddQuad(m, d + ex, c + ex, c - ex, d - ex, Vector3::forward, kEdge);
  MeshBuilder::AddQuad(m, a + hx, d + ex, d - ex, a - hx, Vector3(0, 1, -0.3f), kSteel);
  MeshBuilder::AddQuad(m, b + hx, c + ex, c - ex, b - hx, Vector3(0, -1, -0.3f), kSteel);
}
}  // namespace

std::shared_ptr<Mesh> AxeModelBuilder::Build(const Color& teamColor) {
  auto m = std::make_shared<Mesh>();
  m->name = "Axe";
  AddBox(*m, {0, 0.05f, 0}, {0.07f, 0.80f, 0.07f}, kWood);
  AddBox(*m, {0, -0.20f, 0}, {0.09f, 0.22f, 0.09f}, teamColor);
  // Darkens the team colour to 70%; the added 0.3 brings an opaque alpha back from 0.7 to 1.
  AddBox(*m, {0, -0.36f, 0}, {0.10f, 0.06f, 0.10f}, teamColor * 0.7f + Color(0, 0, 0, 0.3f));
  const float headY = 0.33f;
  AddBox(*m, {0, headY, 0}, {0.10f, 0.22f, 0.14f}, teamColor);
  AddBox(*m, {0, headY, -0.10f}, {0.08f, 0.12f, 0.08f}, kSteel);
  AddBlade(*m, headY);
  m->Apply();
  return m;
}

std::shared_ptr<engine::Material> AxeModelBuilder::SharedMaterial() {
  // Held weakly, so the material goes when its last user does and the next call makes a new one.
  static std::weak_ptr<engine::Material> shared;
  if (auto m = shared.lock()) return m;
  auto m = engine::Material::CreateLit();
  m->name = "Axe";
  shared = m;
  return m;
}

std::shared_ptr<Mesh> AxeModelBuilder::Get(const Color& teamColor) {
  // Keyed by the colour in 8-bit channels, so colours that round to the same bytes share the mesh
  // built first.
  auto& slot = meshes_[engine::Color32(teamColor).ToRGBA()];
  if (!slot) slot = Build(teamColor);
  return slot;
}
