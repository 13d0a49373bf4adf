#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
  // A minimised window reports zero; projections must never divide by it.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace engine
