/*
 * Looks up the running engine's RenderWorld module and adds one if absent, so later calls share
 * it.
 */
#include "engine/render/RenderWorld.h"

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

RenderWorld* RenderWorld::Current() {
  Engine* e = Engine::Get();
  if (!e) return nullptr;
  if (auto* w = e->GetModule<RenderWorld>()) return w;
  return e->AddModule(std::make_unique<RenderWorld>());
}

}  // namespace engine
