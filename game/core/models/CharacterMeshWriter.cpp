#include "game/core/models/CharacterMeshWriter.h"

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

void CharacterMeshWriter::Box(Bone bone, const Vector3& center, const Vector3& size, const SkinColor& color,
                              Vector2 taper, const Quaternion& rotation) {
  auto box = MeshBuilder::Box(size);
  for (auto& v : box->vertices)
    if (v.y > 0) v.x *= taper.x, v.z *= taper.y;
  Part(bone, *box, Matrix4x4::TRS(center, rotation, Vector3::one), color);
}

void CharacterMeshWriter::Part(Bone bone, const Mesh& part, const Matrix4x4& m, const SkinColor& color) {
  const size_t from = out_.mesh->vertices.size();
  MeshBuilder::Append(*out_.mesh, part, m);
  Tag(from, bone, color);
}

void CharacterMeshWriter::Quad(Bone bone, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                               const Vector3& outward, const SkinColor& color) {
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
  out_.mesh->name = name;
  out_.mesh->Apply();
  CharacterMesh done = std::move(out_);
  out_ = CharacterMesh{};
  out_.mesh = std::make_shared<Mesh>();
  return done;
}
