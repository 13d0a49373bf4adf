/*
 * Turns corners, centres and radii into quads and triangles and passes them to MeshBuilder, which
 * adds them to the caller's mesh. No state is kept between calls, so pieces can be added in any
 * order. Faces go in with an outward direction beside their corners, because the corner order used
 * here does not tell which side is the front. Positions are in the model's own space, so a builder
 * stacks pieces by giving them matching heights.
 */
#include "game/world/models/MeshParts.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector3;

// `a` must be the low corner and `b` the high one on all three axes: the face directions are
// fixed, so swapped corners would leave faces looking into the box.
void MeshParts::Box(Mesh& m, const Vector3& a, const Vector3& b, const Color& c, const Color& top) {
  // The digits say whether x, y and z come from `a` (0) or `b` (1): p010 is (a.x, b.y, a.z).
  const Vector3 p000(a.x, a.y, a.z), p100(b.x, a.y, a.z), p010(a.x, b.y, a.z), p110(b.x, b.y, a.z);
  const Vector3 p001(a.x, a.y, b.z), p101(b.x, a.y, b.z), p011(a.x, b.y, b.z), p111(b.x, b.y, b.z);
  MeshBuilder::AddQuad(m, p010, p110, p111, p011, Vector3::up, top);
  MeshBuilder::AddQuad(m, p000, p100, p110, p010, Vector3::back, c);
  MeshBuilder::AddQuad(m, p001, p101, p111, p011, Vector3::forward, c);
  MeshBuilder::AddQuad(m, p000, p001, p011, p010, Vector3::left, c);
  MeshBuilder::AddQuad(m, p100, p101, p111, p110, Vector3::right, c);
}

void MeshParts::Quad(Mesh& m, const Vector3& centre, const Vector3& right, const Vector3& up, float hw, float hh,
                     const Vector3& normal, const Color& c) {
  // The axes are scaled as they come, so with unit axes hw = 2 gives a rectangle 4 wide; longer
  // axes would enlarge it.
  const Vector3 r = right * hw, u = up * hh;
  MeshBuilder::AddQuad(m, centre - r - u, centre + r - u, centre + r + u, centre - r + u, normal, c);
}

void MeshParts::Flat(Mesh& m, float x0, float z0, float x1, float z1, float y, const Color& c) {
  MeshBuilder::AddQuad(m, Vector3(x0, y, z0), Vector3(x1, y, z0), Vector3(x1, y, z1), Vector3(x0, y, z1), Vector3::up,
                       c);
}

void MeshParts::GableRoof(Mesh& m, const Vector3& a, const Vector3& b, bool alongX, const Color& roof,
                          const Color& gable) {
  if (alongX) {
    const float zm = (a.z + b.z) * 0.5f;
    const Vector3 r0(a.x, b.y, zm), r1(b.x, b.y, zm);
    // The slopes are given a fixed 45 degree direction, whatever the pitch between eaves at a.y
    // and ridge at b.y.
    MeshBuilder::AddQuad(m, Vector3(a.x, a.y, a.z), Vector3(b.x, a.y, a.z), r1, r0, Vector3(0, 1, -1), roof);
    MeshBuilder::AddQuad(m, Vector3(a.x, a.y, b.z), Vector3(b.x, a.y, b.z), r1, r0, Vector3(0, 1, 1), roof);
    MeshBuilder::AddTriangle(m, Vector3(a.x, a.y, a.z), Vector3(a.x, a.y, b.z), r0, Vector3::left, gable);
    MeshBuilder::AddTriangle(m, Vector3(b.x, a.y, a.z), Vector3(b.x, a.y, b.z), r1, Vector3::right, gable);
  } else {
    const float xm = (a.x + b.x) * 0.5f;
    const Vector3 r0(xm, b.y, a.z), r1(xm, b.y, b.z);
    MeshBuilder::AddQuad(m, Vector3(a.x, a.y, a.z), Vector3(a.x, a.y, b.z), r1, r0, Vector3(-1, 1, 0), roof);
    MeshBuilder::AddQuad(m, Vector3(b.x, a.y, a.z), Vector3(b.x, a.y, b.z), r1, r0, Vector3(1, 1, 0), roof);
    MeshBuilder::AddTriangle(m, Vector3(a.x, a.y, a.z), Vector3(b.x, a.y, a.z), r0, Vector3::back, gable);
    MeshBuilder::AddTriangle(m, Vector3(a.x, a.y, b.z), Vector3(b.x, a.y, b.z), r1, Vector3::forward, gable);
  }
}

void MeshParts::Pyramid(Mesh& m, const Vector3& a, const Vector3& b, const Color& c) {
  const Vector3 apex((a.x + b.x) * 0.5f, b.y, (a.z + b.z) * 0.5f);
  const Vector3 q[4] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
  for (int i = 0; i < 4; ++i) {
    const Vector3 mid = (q[i] + q[(i + 1) % 4]) * 0.5f;
    // Points from the apex's foot to the middle of the side, with a slight upward lean. Over a
    // base from -0.3 to 0.3 the first side gets (0, 0.01, -0.3).
    const Vector3 out = Vector3(mid.x - apex.x, 0.0f, mid.z - apex.z) + Vector3::up * 0.01f;
    MeshBuilder::AddTriangle(m, q[i], q[(i + 1) % 4], apex, out, c);
  }
}

void MeshParts::Cylinder(Mesh& m, const Vector3& base, float r0, float r1, float h, int segments, const Color& c,
                         const Color& top) {
  const float step = 2.0f * engine::Mathf::PI / static_cast<float>(segments);
  // Index `segments` is a full turn and lands on corner 0 again, up to rounding, so i + 1 needs no
  // wrap.
  auto ring = [&](int i, float r, float y) {
    const float a = step * static_cast<float>(i);
    return base + Vector3(std::cos(a) * r, y, std::sin(a) * r);
  };
  const Vector3 lid = base + Vector3(0, h, 0);
  for (int i = 0; i < segments; ++i) {
    const float mid = step * (static_cast<float>(i) + 0.5f);
    // The y part leans the direction by the wall's taper: radii 1.05 and 0 over height 1.7 give
    // about 0.62, equal radii give 0. The floor under h keeps a flat piece from dividing by zero.
    const Vector3 out(std::cos(mid), (r0 - r1) / std::max(h, 1e-3f), std::sin(mid));
    if (r1 > 0.0f) {
      MeshBuilder::AddQuad(m, ring(i, r0, 0), ring(i + 1, r0, 0), ring(i + 1, r1, h), ring(i, r1, h), out, c);
      MeshBuilder::AddTriangle(m, ring(i, r1, h), ring(i + 1, r1, h), lid, Vector3::up, top);
    } else {
      // With no top radius the wall quad would shrink to a triangle and the lid to nothing, so one
      // triangle runs to the apex and `top` goes unused.
      MeshBuilder::AddTriangle(m, ring(i, r0, 0), ring(i + 1, r0, 0), lid, out, c);
    }
  }
}

void MeshParts::Wheel(Mesh& m, const Vector3& centre, float radius, float width, int segments, const Color& tyre,
                      const Color& hub) {
  const float step = 2.0f * engine::Mathf::PI / static_cast<float>(segments);
  const float hx = width * 0.5f;
  auto at = [&](int i, float x) {
    // A corner points straight down so the tyre touches the ground.
    const float a = step * static_cast<float>(i);
    // This needs an even segment count: with 8, corner 4 is at half a turn, where y is -radius.
    return centre + Vector3(x, std::cos(a) * radius, std::sin(a) * radius);
  };
  for (int i = 0; i < segments; ++i) {
    const float mid = step * (static_cast<float>(i) + 0.5f);
    const Vector3 out(0, std::cos(mid), std::sin(mid));
    MeshBuilder::AddQuad(m, at(i, -hx), at(i + 1, -hx), at(i + 1, hx), at(i, hx), out, tyre);
  }
  // Both caps are fans from corner 0, giving segments - 2 triangles a side, so 6 for 8 segments.
  for (float side : {-1.0f, 1.0f})
    for (int i = 1; i + 1 < segments; ++i)
      MeshBuilder::AddTriangle(m, at(0, side * hx), at(i, side * hx), at(i + 1, side * hx), Vector3(side, 0, 0), hub);
}
