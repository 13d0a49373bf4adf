#pragma once
#include <memory>

#include "engine/render/Material.h"

namespace engine {

/// The unlit, blended, two-sided material lines and trails use unless given one.
inline const std::shared_ptr<Material>& StripMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::CreateUnlit();
    mat->name = "Strip";
    return mat;
  }();
  return m;
}

}  // namespace engine
