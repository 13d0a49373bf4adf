#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
  // Rows of the clip matrix combine into the planes -w <= x, y, z <= w.
  const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
  const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(raw[i].x, raw[i].y, raw[i].z);
    float len = n.magnitude();
    if (len <= 0.0f) len = 1.0f;
    f.planes[i].normal = n / len;
    f.planes[i].distance = raw[i].w / len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Plane& p : planes) {
    // The box corner furthest along the normal decides whether all of it is outside.
    float reach =
        std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y + std::fabs(p.normal.z) * b.extents.z;
    // A little slack so that a box lying exactly on a face is not lost to rounding.
    if (p.GetDistanceToPoint(b.center) + reach < -1e-4f) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& pt) const {
  for (const Plane& p : planes)
    if (p.GetDistanceToPoint(pt) < -1e-4f) return false;
  return true;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  const Vector3& e = local.extents;
  out.extents = Vector3(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                        std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                        std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
  return out;
}

}  // namespace engine
