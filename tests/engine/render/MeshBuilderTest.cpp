#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Every face of a convex shape must face away from its centre: the renderer culls by winding,
// so one inside-out triangle is a hole in the picture.
void ExpectOutwardFaces(const Mesh& m, const Vector3& centre, const char* what) {
  ASSERT_EQ(m.triangles.size() % 3, 0u) << what;
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                  c = m.vertices[m.triangles[i + 2]];
    const Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) continue;  // a degenerate sliver at a pole
    EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - centre), 0.0f) << what << " triangle " << i / 3;
    EXPECT_GT(Vector3::Dot(n.normalized(), m.normals[m.triangles[i]]), 0.99f) << what << " flat normal " << i / 3;
  }
}

}  // namespace

TEST(MeshBuilderTest, ShapesFaceOutwardWithFlatNormalsAndTightBounds) {
  auto box = MeshBuilder::Box(Vector3(2, 4, 6), Color::red);
  ExpectOutwardFaces(*box, Vector3::zero, "box");
  EXPECT_EQ(box->bounds().size(), Vector3(2, 4, 6));
  EXPECT_EQ(box->vertexCount(), 24);
  EXPECT_EQ(box->colors[5], Color::red);

  auto cyl = MeshBuilder::Cylinder(1, 1, 3, 6);
  ExpectOutwardFaces(*cyl, Vector3(0, 1.5f, 0), "cylinder");
  EXPECT_EQ(cyl->bounds().min().y, 0.0f);
  EXPECT_NEAR(cyl->bounds().max().y, 3.0f, 1e-6f);
  ExpectOutwardFaces(*MeshBuilder::Cylinder(1, 0, 2, 5), Vector3(0, 0.5f, 0), "cone");
  ExpectOutwardFaces(*MeshBuilder::Sphere(1, 4, 6), Vector3::zero, "sphere");

  auto plane = MeshBuilder::Plane(4, 2);
  ExpectOutwardFaces(*plane, Vector3(0, -1, 0), "plane");
  // Billboards face a camera looking along +z, that is toward -z.
  ExpectOutwardFaces(*MeshBuilder::Quad(), Vector3(0, 0, 1), "quad");
  ExpectOutwardFaces(*MeshBuilder::Hexagon(), Vector3(0, 0, 1), "hexagon");
}

TEST(MeshBuilderTest, FlatShadedSplitsSharedVerticesAndAppendKeepsFacesOutward) {
  Mesh tetra;
  tetra.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  tetra.triangles = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
  tetra.Apply();
  auto flat = MeshBuilder::FlatShaded(tetra);
  EXPECT_EQ(flat->vertexCount(), 12);
  for (size_t i = 0; i < flat->triangles.size(); i += 3)
    EXPECT_EQ(flat->normals[flat->triangles[i]], flat->normals[flat->triangles[i + 2]]);

  // A mirrored part must come out with its faces still pointing outward.
  Mesh merged;
  auto box = MeshBuilder::Box(Vector3::one);
  MeshBuilder::Append(merged, *box, Matrix4x4::TRS(Vector3(3, 0, 0), Quaternion::identity, Vector3(-1, 2, 1)),
                      Color::blue);
  merged.Apply();
  ExpectOutwardFaces(merged, Vector3(3, 0, 0), "mirrored box");
  EXPECT_EQ(merged.colors[0], Color::blue);
  EXPECT_EQ(merged.bounds().size(), Vector3(1, 2, 1));
}
