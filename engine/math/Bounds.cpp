/*
 * Holds the slab ray test and the text output of the box.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace engine {

// Narrows [tmin, tmax] axis by axis; the ray hits if an interval remains that is not wholly behind
// the origin.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  Vector3 mn = min(), mx = max();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to this slab would divide by almost zero; it can only hit if its origin
    // already lies between the faces.
    if (Mathf::Abs(d) < 1e-12f) {
      if (o < mn[i] || o > mx[i]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
    if (t1 > t2) {
      float t = t1;
      t1 = t2;
      t2 = t;
    }
    tmin = Mathf::Max(tmin, t1);
    tmax = Mathf::Min(tmax, t2);
    if (tmin > tmax) {
      distance = 0.0f;
      return false;
    }
  }
  if (tmax < 0.0f) {
    distance = 0.0f;
    return false;
  }
  // A negative tmin means the origin is inside, hence 0.
  distance = Mathf::Max(tmin, 0.0f);
  return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
