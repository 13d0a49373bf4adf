#include "game/core/models/CharacterMeshWriter.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/MeshBuilder.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

CharacterMeshWriter::CharacterMeshWriter() { out_.mesh = std::make_shared<Mesh>(); }

Color CharacterMeshWriter::Resolve(const SkinColor& c) {
  return Color(c.color.r, c.color.g, c.color.b, c.team ? 1.0f : 0.0f);
}

void CharacterMeshWriter::Tag(size_t from, Bone bone, const SkinColor& color) {
  Mesh& m = *out_.mesh;
  const Color c = Resolve(color);
  for (size_t i = from; i < m.vertices.size(); ++i) {
    m.colors[i] = c;
    out_.bones.push_back(static_cast<uint8_t>(bone));
    out_.teamFace.push_back(color.team ? 1 : 0);
    out_.gun.push_back(gun_ ? 1 : 0);
  }
}

namespace {
// A box no side of which reaches this (metres) is a detail (a glasses bridge, a button) of a pixel
// or two where the far level is drawn; longer parts (pompoms, a headband's tails) shape the outline.
constexpr float kCoarseMinSide = 0.1f;
// At the tiny level a part must reach about a hand's length (ears, bows and brims go; hair, hats
// and capes stay), the size of a pixel or two of a figure that small.
constexpr float kTinyMinSide = 0.2f;
constexpr size_t kBoxTriangles = 10;  // a box without its underside

// The part without the faces that point down in its own frame (box bottoms, cylinder caps).
Mesh WithoutUnderside(const Mesh& box) {
  Mesh out;
  std::vector<int> moved(box.vertices.size(), -1);
  for (size_t t = 0; t + 2 < box.triangles.size(); t += 3) {
    if (box.normals[box.triangles[t]].y < -0.5f) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = box.triangles[t + k];
      if (moved[v] < 0) {
        moved[v] = static_cast<int>(out.vertices.size());
        out.vertices.push_back(box.vertices[v]);
        out.normals.push_back(box.normals[v]);
        out.colors.push_back(box.colors[v]);
        out.uv.push_back(box.uv[v]);
      }
      out.triangles.push_back(static_cast<uint32_t>(moved[v]));
    }
  }
  return out;
}
// One vertex for every corner that parts share (the same place, colour, bone and flags). The
// vertex-animation shader shades faces from their screen-space slopes and never reads normals,
// so a welded box draws exactly as before with a third of the vertices to animate.
void Weld(CharacterMesh& c) {
  Mesh& m = *c.mesh;
  std::map<std::tuple<float, float, float, uint32_t, uint32_t>, uint32_t> seen;
  std::vector<uint32_t> moved(m.vertices.size());
  Mesh out;
  CharacterMesh welded;
  for (size_t v = 0; v < m.vertices.size(); ++v) {
    const Vector3& p = m.vertices[v];
    const uint32_t flags = c.bones[v] | (c.teamFace[v] << 8) | (c.gun[v] << 9);
    const auto key = std::make_tuple(p.x, p.y, p.z, engine::Color32(m.colors[v]).ToRGBA(), flags);
    auto [it, added] = seen.emplace(key, static_cast<uint32_t>(out.vertices.size()));
    if (added) {
      out.vertices.push_back(p);
      out.colors.push_back(m.colors[v]);
      welded.bones.push_back(c.bones[v]);
      welded.teamFace.push_back(c.teamFace[v]);
      welded.gun.push_back(c.gun[v]);
    }
    moved[v] = it->second;
  }
  for (uint32_t i : m.triangles) out.triangles.push_back(moved[i]);
  m.vertices = std::move(out.vertices);
  m.colors = std::move(out.colors);
  m.triangles = std::move(out.triangles);
  m.normals.clear();
  m.uv.clear();
  c.bones = std::move(welded.bones);
  c.teamFace = std::move(welded.teamFace);
  c.gun = std::move(welded.gun);
}
}  // namespace

void CharacterMeshWriter::Box(Bone bone, const Vector3& center, const Vector3& size, const SkinColor& color,
                              Vector2 taper, const Quaternion& rotation) {
  if (coarse_ && std::max({size.x, size.y, size.z}) < (tiny_ ? kTinyMinSide : kCoarseMinSide)) return;
  auto box = MeshBuilder::Box(size);
  for (auto& v : box->vertices)
    if (v.y > 0) v.x *= taper.x, v.z *= taper.y;
  const size_t from = out_.mesh->vertices.size();
  Append(bone, *box, Matrix4x4::TRS(center, rotation, Vector3::one), color);
  if (tiny_ && rotation == Quaternion::identity) {
    const Vector3 half(size.x * 0.5f * std::min(1.0f, taper.x), size.y * 0.5f, size.z * 0.5f * std::min(1.0f, taper.y));
    occluders_.push_back({center - half, center + half, from, out_.mesh->vertices.size()});
  }
}

void CharacterMeshWriter::DropHiddenFaces() {
  Mesh& m = *out_.mesh;
  constexpr float kTouch = 1e-3f;  // metres: a face lying on another part's side counts as inside
  auto inside = [&](uint32_t v, const Occluder& o) {
    const Vector3& p = m.vertices[v];
    if (v >= o.firstVertex && v < o.endVertex) return false;
    return p.x >= o.lo.x - kTouch && p.x <= o.hi.x + kTouch && p.y >= o.lo.y - kTouch && p.y <= o.hi.y + kTouch &&
           p.z >= o.lo.z - kTouch && p.z <= o.hi.z + kTouch;
  };
  std::vector<uint32_t> kept;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
    const bool hidden = std::any_of(occluders_.begin(), occluders_.end(),
                                    [&](const Occluder& o) { return inside(a, o) && inside(b, o) && inside(c, o); });
    if (!hidden) kept.insert(kept.end(), {a, b, c});
  }
  // Corners no triangle uses any more would still be animated and stored: renumber the rest.
  std::vector<int> moved(m.vertices.size(), -1);
  CharacterMesh out;
  out.mesh = std::make_shared<Mesh>();
  for (uint32_t& i : kept) {
    if (moved[i] < 0) {
      moved[i] = static_cast<int>(out.mesh->vertices.size());
      out.mesh->vertices.push_back(m.vertices[i]);
      out.mesh->colors.push_back(m.colors[i]);
      out.mesh->normals.push_back(m.normals[i]);
      out.mesh->uv.push_back(m.uv[i]);
      out.bones.push_back(out_.bones[i]);
      out.teamFace.push_back(out_.teamFace[i]);
      out.gun.push_back(out_.gun[i]);
    }
    i = static_cast<uint32_t>(moved[i]);
  }
  out.mesh->triangles = std::move(kept);
  out_ = std::move(out);
  occluders_.clear();
}

void CharacterMeshWriter::Part(Bone bone, const Mesh& part, const Matrix4x4& m, const SkinColor& color) {
  if (tiny_)
    TaperedBoxLike(bone, part, m, color);
  else
    Append(bone, part, m, color);
}

void CharacterMeshWriter::Append(Bone bone, const Mesh& part, const Matrix4x4& m, const SkinColor& color) {
  const size_t from = out_.mesh->vertices.size();
  if (coarse_)
    MeshBuilder::Append(*out_.mesh, WithoutUnderside(part), m);
  else
    MeshBuilder::Append(*out_.mesh, part, m);
  Tag(from, bone, color);
}

void CharacterMeshWriter::TaperedBoxLike(Bone bone, const Mesh& part, const Matrix4x4& m, const SkinColor& color) {
  if (part.vertices.empty()) return;
  Vector3 mn = part.vertices[0], mx = mn;
  for (const Vector3& v : part.vertices) mn = Vector3::Min(mn, v), mx = Vector3::Max(mx, v);
  const Vector3 size = mx - mn;
  if (std::max({size.x, size.y, size.z}) < kTinyMinSide) return;
  // A part already as cheap as a box (a four-sided spike) stays as it is.
  const Mesh shown = WithoutUnderside(part);
  if (shown.triangles.size() <= 3 * kBoxTriangles) {
    Append(bone, part, m, color);
    return;
  }
  // The part's own box, its top face as wide as the part's top ring (a cone's is a point).
  float topX = 0.0f, topZ = 0.0f;
  for (const Vector3& v : part.vertices)
    if (v.y > mx.y - 1e-4f) topX = std::max(topX, std::abs(v.x)), topZ = std::max(topZ, std::abs(v.z));
  const Vector2 taper(size.x > 0 ? 2.0f * topX / size.x : 1.0f, size.z > 0 ? 2.0f * topZ / size.z : 1.0f);
  Box(bone, m.MultiplyPoint3x4((mn + mx) * 0.5f), size, color, taper, m.rotation());
}

void CharacterMeshWriter::Quad(Bone bone, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                               const Vector3& outward, const SkinColor& color) {
  if (coarse_) return;
  const size_t from = out_.mesh->vertices.size();
  MeshBuilder::AddQuad(*out_.mesh, a, b, c, d, outward, Color::white);
  Tag(from, bone, color);
}

void CharacterMeshWriter::FrontPatch(Bone bone, float x, float y, float z, float width, float height,
                                     const SkinColor& color) {
  const float hw = width * 0.5f, hh = height * 0.5f;
  Quad(bone, Vector3(x - hw, y - hh, z), Vector3(x + hw, y - hh, z), Vector3(x + hw, y + hh, z),
       Vector3(x - hw, y + hh, z), Vector3::forward, color);
}

CharacterMesh CharacterMeshWriter::Finish(const std::string& name) {
  if (tiny_) DropHiddenFaces();
  if (coarse_) Weld(out_);
  out_.mesh->name = name;
  out_.mesh->Apply();
  CharacterMesh done = std::move(out_);
  out_ = CharacterMesh{};
  out_.mesh = std::make_shared<Mesh>();
  return done;
}
