#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(Light);

Light::Light(const Light& o)
    : Behaviour(o),
      color(o.color),
      intensity(o.intensity),
      shadows(o.shadows),
      shadowStrength(o.shadowStrength),
      shadowDistance(o.shadowDistance) {}

Light::~Light() { Unregister(); }

void Light::OnEnable() {
  if (!registered_) all_.push_back(this);
  registered_ = true;
}

void Light::OnDisable() { Unregister(); }

void Light::Unregister() {
  if (!registered_) return;
  all_.erase(std::find(all_.begin(), all_.end(), this));
  registered_ = false;
}

Light* Light::main() { return all_.empty() ? nullptr : all_.front(); }

}  // namespace engine
