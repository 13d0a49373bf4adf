#include "game/world/ring/RingVisuals.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// One strip around the circle between two vertex rings. A vertex's normal carries what the shader
// needs instead of a direction: x the metres beyond the circle's radius (negative inside), y the
// fraction of the ring's height, z its part. Its uv is (turns around the circle, across the strip).
void AddStrip(Mesh& m, float offsetA, float heightA, float offsetB, float heightB, RingVisuals::Part part) {
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  const int n = RingVisuals::kSegments;
  for (int i = 0; i <= n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    const float a = u * 2.0f * Mathf::PI;
    const float c = std::cos(a) * 0.5f, s = std::sin(a) * 0.5f;
    const float p = static_cast<float>(part);
    m.vertices.push_back(Vector3(c, s, heightA));
    m.normals.push_back(Vector3(offsetA, heightA, p));
    m.uv.push_back(Vector2(u, 0.0f));
    m.vertices.push_back(Vector3(c, s, heightB));
    m.normals.push_back(Vector3(offsetB, heightB, p));
    m.uv.push_back(Vector2(u, 1.0f));
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m.triangles.insert(m.triangles.end(), {a, b, c, c, b, d});
  }
}

std::shared_ptr<Material> RingMaterial(const char* name, const Color& tint) {
  auto m = Material::CreateFade(tint);
  m->shader = Shader::Find("ring");
  m->name = name;
  m->doubleSided = true;  // the wall is seen from inside and outside
  m->SetFloat("_LiftMetres", RingVisuals::kLiftMetres);
  m->SetFloat("_DangerBandMetres", RingVisuals::kDangerBandMetres);
  m->SetFloat("_SkirtMetres", RingVisuals::kWallSkirtMetres);
  return m;
}

}  // namespace

std::shared_ptr<Mesh> RingVisuals::SafeLineMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "SafeAreaRing";
    // The disc: its inner ring is pulled to the centre by the shader (a strip across the radius).
    AddStrip(*m, 0.0f, 0.0f, -kSafeLineMetres * 0.5f, 0.0f, kSafeFill);
    AddStrip(*m, -kSafeLineMetres * 0.5f, 0.0f, kSafeLineMetres * 0.5f, 0.0f, kSafeLine);
    m->Apply();
    return m;
  }();
  return mesh;
}

std::shared_ptr<Mesh> RingVisuals::DamageWallMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "DamageAreaWall";
    AddStrip(*m, 0.0f, 0.0f, 0.0f, 1.0f, kWall);
    AddStrip(*m, -kWallSkirtMetres, 0.0f, kDangerBandMetres, 0.0f, kDangerGround);
    m->Apply();
    return m;
  }();
  return mesh;
}

std::shared_ptr<Material> RingVisuals::SafeLineMaterial() {
  return RingMaterial("Fade", Color(0.80f, 0.93f, 1.0f, 1.0f));
}

std::shared_ptr<Material> RingVisuals::DamageWallMaterial() {
  return RingMaterial("Fade", Color(1.0f, 0.42f, 0.52f, 1.0f));
}

MeshRenderer* RingVisuals::Attach(GameObject& node, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  node.transform()->set_localRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  MeshRenderer* r = node.GetComponent<MeshRenderer>();
  if (!r) r = node.AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(material);
  r->shadowCastingMode = ShadowCastingMode::Off;
  r->receiveShadows = false;
  return r;
}

void RingVisuals::SetAlpha(MeshRenderer& renderer, float alpha) {
  MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  block.SetFloat("_AlphaScale", alpha);
  renderer.SetPropertyBlock(block);
}
