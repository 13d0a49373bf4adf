/*
 * Keeps lights in RenderWorld's list while they are enabled; main() hands out the front entry, or
 * null when the list is empty.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(Light);

// listed_ is left out, so the copy joins the list through its own OnEnable.
Light::Light(const Light& o)
    : Behaviour(o),
      color(o.color),
      intensity(o.intensity),
      shadows(o.shadows),
      shadowStrength(o.shadowStrength),
      shadowDistance(o.shadowDistance) {}

Light::~Light() { RenderWorld::Leave(&RenderWorld::lights, listed_); }

void Light::OnEnable() { RenderWorld::Join(this, &RenderWorld::lights, listed_); }

void Light::OnDisable() { RenderWorld::Leave(&RenderWorld::lights, listed_); }

Light* Light::main() {
  const auto& all = RenderWorld::All(&RenderWorld::lights);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
