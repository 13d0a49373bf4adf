/*
 * Writes a ray as text through Vector3's own stream output.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Ray& r) {
  return os << "Origin: " << r.origin << ", Dir: " << r.direction;
}

}  // namespace engine
