/*
 * Decides once per frame which mesh renderers the main camera can see. Install hooks Refresh into
 * the engine's frame steps, and Refresh writes the answer into each listed renderer's visible_
 * flag.
 */
#include "engine/render/Visibility.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

namespace engine {

Visibility* Visibility::Install(Engine& engine) {
  RegisterRenderComponents();
  // Returning here also keeps a second Refresh step from being added.
  if (auto* v = engine.GetModule<Visibility>()) return v;
  auto* v = engine.AddModule(std::make_unique<Visibility>());
  engine.AddStep(FrameStep::Visibility, [] { Refresh(); });
  return v;
}

void Visibility::Refresh() {
  const Camera* cam = Camera::main();
  const auto& renderers = MeshRenderer::all();
  if (!cam) {
    // Without a main camera nothing counts as visible; leaving the flags alone would keep stale
    // answers.
    for (MeshRenderer* r : renderers) r->visible_ = false;
    return;
  }
  const Frustum frustum = cam->frustum();
  const uint32_t mask = cam->cullingMask;
  for (MeshRenderer* r : renderers) {
    const bool inLayer = ((mask >> (r->gameObject()->layer & 31)) & 1u) != 0;
    // The order matters: bounds are computed only for renderers that passed the layer test and
    // have a mesh.
    r->visible_ = inLayer && r->mesh && frustum.Intersects(r->bounds());
  }
}

}  // namespace engine
