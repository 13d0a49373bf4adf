/*
 * Generates simple shapes and reworks existing meshes into new ones. The shape functions feed
 * corners to AddTriangle and AddQuad, which use an outward hint to settle the winding, so callers
 * need not order corners by facing. Each face gets its own vertices, which keeps edges hard under
 * lighting. The functions that return a mesh finish with Apply(); AddTriangle, AddQuad and Append
 * do not, so whoever calls them directly must do so before drawing.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The hint needs only to lie on the correct side of the face, not to be its exact normal. b and c
// are taken by value because they may be swapped.
void MeshBuilder::AddTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, const Color& color) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  if (Vector3::Dot(n, outward) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  n = n.normalized();
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (const Vector3& p : {a, b, c}) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.colors.push_back(color);
    mesh.uv.push_back(Vector2(0, 0));
  }
  mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
}

// The corners must run around the edge in order, either way, and lie in one plane: the normal
// comes from a, b and c alone and is used for all four.
void MeshBuilder::AddQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector3& outward, const Color& color) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  const bool flip = Vector3::Dot(n, outward) < 0.0f;
  n = (flip ? -n : n).normalized();
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector3 ps[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    mesh.vertices.push_back(ps[i]);
    mesh.normals.push_back(n);
    mesh.colors.push_back(color);
    mesh.uv.push_back(uvs[i]);
  }
  // Flipping reverses both triangles but leaves the vertices in place, so the uvs stay with their
  // corners: 0 1 2, 0 2 3 becomes 0 2 1, 0 3 2.
  if (flip)
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  const Vector3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n;
      n[axis] = s;
      // The other two axes follow in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vector3 corner[4];
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        corner[i][axis] = s * h[axis];
        corner[i][u] = us[i] * h[u];
        corner[i][v] = vs[i] * h[v];
      }
      AddQuad(*m, corner[0], corner[1], corner[2], corner[3], n, color);
    }
  }
  m->Apply();
  return m;
}

// The base sits at y = 0 with radius r0 and the top at y = height with radius r1; a radius of 1e-5
// or less counts as a point and gets no cap. Eight segments with both radii open give 8 * (4 + 3 +
// 3) = 80 vertices.
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float r0, float r1, float height, int segments, const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  segments = std::max(3, segments);
  auto ring = [&](int i, float r, float y) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3(std::sin(a) * r, y, std::cos(a) * r);
  };
  const Vector3 axisMid(0, height * 0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    const Vector3 b0 = ring(i, r0, 0), b1 = ring(i + 1, r0, 0), t0 = ring(i, r1, height), t1 = ring(i + 1, r1, height);
    // The mean of the four corners lies at half the height, like axisMid, so the difference is
    // horizontal and points away from the axis even when one ring is a single point.
    const Vector3 out = (b0 + b1 + t0 + t1) * 0.25f - axisMid;
    if (r1 > 1e-5f && r0 > 1e-5f)
      AddQuad(*m, b0, b1, t1, t0, out, color);
    else if (r0 > 1e-5f)
      AddTriangle(*m, b0, b1, t0, out, color);  // cone: the top ring is one point
    else
      AddTriangle(*m, b0, t1, t0, out, color);
    if (r0 > 1e-5f) AddTriangle(*m, Vector3(0, 0, 0), b0, b1, Vector3::down, color);
    if (r1 > 1e-5f) AddTriangle(*m, Vector3(0, height, 0), t0, t1, Vector3::up, color);
  }
  m->Apply();
  return m;
}

// Rings run from the top pole (polar angle 0) to the bottom one (PI). With 4 rings and 8 segments,
// the two end rings give 16 triangles and the two middle ones 16 quads, 48 triangles in all.
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int rings, int segments, const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  auto at = [&](int ring, int seg) {
    const float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    const float az = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
    return Vector3(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az)) * radius;
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      // The sphere is centred on the origin, so the sum of the corners already points outward.
      const Vector3 out = a + b + c + d;
      // At the top pole a and b coincide, and in the last ring c and d do. A quad there would have
      // a triangle without area, so one triangle is made from the three distinct corners.
      if (r == 0)
        AddTriangle(*m, a, c, d, out, color);
      else if (r == rings - 1)
        AddTriangle(*m, a, b, d, out, color);
      else
        AddQuad(*m, a, b, c, d, out, color);
    }
  }
  m->Apply();
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const float hw = width * 0.5f, hd = depth * 0.5f;
  AddQuad(*m, Vector3(-hw, 0, -hd), Vector3(hw, 0, -hd), Vector3(hw, 0, hd), Vector3(-hw, 0, hd), Vector3::up, color);
  m->Apply();
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  AddQuad(*m, Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, 0.5f, 0),
          Vector3::back, color);
  m->Apply();
  return m;
}

// Six triangles fan out from the centre with the rim corners 0.5 away, the first of them on +x.
// The face looks along Vector3::back, as Quad's does.
std::shared_ptr<Mesh> MeshBuilder::Hexagon(const Color& color) {
  auto m = std::make_shared<Mesh>();
  m->name = "Hexagon";
  for (int i = 0; i < 6; ++i) {
    const float a0 = Mathf::PI / 3.0f * static_cast<float>(i), a1 = Mathf::PI / 3.0f * static_cast<float>(i + 1);
    AddTriangle(*m, Vector3(0, 0, 0), Vector3(std::cos(a0), std::sin(a0), 0) * 0.5f,
                Vector3(std::cos(a1), std::sin(a1), 0) * 0.5f, Vector3::back, color);
  }
  // Centre uvs at (0.5, 0.5) and rim at the edge so shaders can soften the rim if they want.
  for (size_t i = 0; i < m->vertices.size(); ++i) m->uv[i] = Vector2(m->vertices[i].x + 0.5f, m->vertices[i].y + 0.5f);
  m->Apply();
  return m;
}

// Gives every triangle three vertices of its own, so neighbours no longer share normals: a cube of
// 8 shared vertices and 12 triangles becomes 36 vertices. Triangles with an index out of range are
// dropped.
std::shared_ptr<Mesh> MeshBuilder::FlatShaded(const Mesh& src) {
  auto m = std::make_shared<Mesh>();
  m->name = src.name;
  for (size_t i = 0; i + 2 < src.triangles.size(); i += 3) {
    const uint32_t ids[3] = {src.triangles[i], src.triangles[i + 1], src.triangles[i + 2]};
    if (ids[0] >= src.vertices.size() || ids[1] >= src.vertices.size() || ids[2] >= src.vertices.size()) continue;
    const Vector3 n =
        Vector3::Cross(src.vertices[ids[1]] - src.vertices[ids[0]], src.vertices[ids[2]] - src.vertices[ids[0]])
            .normalized();
    for (uint32_t id : ids) {
      m->triangles.push_back(static_cast<uint32_t>(m->vertices.size()));
      m->vertices.push_back(src.vertices[id]);
      m->normals.push_back(n);
      m->colors.push_back(id < src.colors.size() ? src.colors[id] : Color::white);
      m->uv.push_back(id < src.uv.size() ? src.uv[id] : Vector2(0, 0));
    }
  }
  // Each vertex was added together with its normal, so Apply() finds the counts equal and keeps
  // these flat normals.
  m->Apply();
  return m;
}

// The attributes go on the end of each array, so those of into must already be as long as its
// vertices to stay matched. part must be another mesh than into, because the loops run up to
// part's sizes while into grows.
void MeshBuilder::Append(Mesh& into, const Mesh& part, const Matrix4x4& mat, const Color& tint) {
  // Taken before anything is added: part's indices count from its own vertex 0 and have to be
  // shifted by this much.
  const uint32_t base = static_cast<uint32_t>(into.vertices.size());
  // Normals go through the inverse transpose so that squashed parts keep correct lighting.
  const Matrix4x4 normalMatrix = mat.inverse().transpose();
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    into.vertices.push_back(mat.MultiplyPoint3x4(part.vertices[i]));
    into.normals.push_back(
        normalMatrix.MultiplyVector(i < part.normals.size() ? part.normals[i] : Vector3::up).normalized());
    into.colors.push_back((i < part.colors.size() ? part.colors[i] : Color::white) * tint);
    into.uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2(0, 0));
  }
  // A mirroring transform turns faces inside out; swap the winding back.
  const bool mirrored = mat.determinant() < 0.0f;
  for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
    into.triangles.push_back(base + part.triangles[i]);
    // With base 24, triangle 0 1 2 becomes 24 25 26, or 24 26 25 when mirrored, as with a scale of
    // (-1, 1, 1).
    into.triangles.push_back(base + part.triangles[i + (mirrored ? 2 : 1)]);
    into.triangles.push_back(base + part.triangles[i + (mirrored ? 1 : 2)]);
  }
}

}  // namespace engine
