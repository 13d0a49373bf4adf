/*
 * Formats vectors as text: ToString rounds to two decimals for reading, while the stream operator
 * prints nine significant digits, enough to recover each finite float.
 */
#include "engine/math/Vector4.h"

#include <cstdio>
#include <ostream>

namespace engine {

std::string Vector4::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
  return buf;
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.9g, %.9g, %.9g, %.9g)", v.x, v.y, v.z, v.w);
  return os << buf;
}

}  // namespace engine
