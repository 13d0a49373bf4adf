/*
 * Turns a list of points into two triangles per segment, facing the viewer. Each point gives a
 * pair of vertices, offset to either side along a direction at right angles to both the line and
 * the view, and each pair after the first is joined to the one before it. The vertex arrays must
 * stay in step, two entries per point, because the triangle indices are worked out from the point
 * number alone.
 */
#include "engine/render/Ribbon.h"

namespace engine {

void BuildRibbon(Mesh& mesh, const std::vector<Vector3>& pts, const Vector3& eye,
                 const std::function<float(float)>& width, const std::function<Color(float)>& color, bool closed) {
  mesh.vertices.clear();
  mesh.normals.clear();
  mesh.colors.clear();
  mesh.uv.clear();
  mesh.triangles.clear();
  const size_t n = pts.size();
  if (n < 2) {
    mesh.Apply();
    return;
  }
  // A closed strip visits its first point twice, so that the seam has its own vertices with t = 1
  // next to those with t = 0. With 4 points, i = 4 wraps to point 0, with point 3 before it and
  // point 1 after it.
  const size_t count = closed ? n + 1 : n;
  Vector3 lastSide = Vector3::right;
  for (size_t i = 0; i < count; ++i) {
    const Vector3& p = pts[i % n];
    const Vector3& prev = closed ? pts[(i + n - 1) % n] : pts[i == 0 ? 0 : i - 1];
    const Vector3& next = closed ? pts[(i + 1) % n] : pts[i + 1 < n ? i + 1 : n - 1];
    const Vector3 tangent = (next - prev).normalized();
    const Vector3 toEye = (eye - p).normalized();
    Vector3 side = Vector3::Cross(tangent, toEye).normalized();
    // A unit vector has squared length 1 and a collapsed one about 0, so 0.5 tells them apart.
    // Reusing the last side keeps the strip from pinching to no width there.
    if (side.sqrMagnitude() < 0.5f) side = lastSide;  // looking straight down the line
    lastSide = side;
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    const float half = width(t) * 0.5f;
    const Color c = color(t);
    const Vector3 normal = toEye;
    mesh.vertices.push_back(p - side * half);
    mesh.vertices.push_back(p + side * half);
    for (int k = 0; k < 2; ++k) {
      mesh.normals.push_back(normal);
      mesh.colors.push_back(c);
    }
    mesh.uv.push_back(Vector2(t, 0));
    mesh.uv.push_back(Vector2(t, 1));
    if (i > 0) {
      const uint32_t a = static_cast<uint32_t>(2 * (i - 1));
      // For i = 1, a is 0 and the triangles are 0, 1, 3 and 0, 3, 2, which share the diagonal from
      // 0 to 3.
      mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  mesh.Apply();
}

}  // namespace engine
