/*
 * Registers the rendering component types with the type registry in one call; a new component type
 * needs its own line here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterRenderComponents() {
  ENGINE_REGISTER_COMPONENT(Camera);
  ENGINE_REGISTER_COMPONENT(Light);
  ENGINE_REGISTER_COMPONENT(LineRenderer);
  ENGINE_REGISTER_COMPONENT(MeshRenderer);
  ENGINE_REGISTER_COMPONENT(ParticleSystem);
  ENGINE_REGISTER_COMPONENT(TrailRenderer);
  ENGINE_REGISTER_COMPONENT(VatRenderer);
}

}  // namespace engine
