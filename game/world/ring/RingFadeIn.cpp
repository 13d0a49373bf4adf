/*
 * Keeps an opacity between 0 and 1 and passes changes to the attached renderer.
 */
#include "game/world/ring/RingFadeIn.h"

#include <algorithm>

#include "game/world/ring/RingVisuals.h"

using namespace engine;

void RingFadeIn::Attach(GameObject& node, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  renderer_ = RingVisuals::Attach(node, std::move(mesh), std::move(material));
}

void RingFadeIn::Restart() {
  alpha_ = 0.0f;
  Apply();
}

void RingFadeIn::Advance(float dt, float fadeSeconds) {
  if (alpha_ >= 1.0f) return;
  // Over 2 seconds, a 0.5 second frame adds 0.25.
  alpha_ = fadeSeconds > 0.0f ? std::min(1.0f, alpha_ + dt / fadeSeconds) : 1.0f;
  Apply();
}

void RingFadeIn::Apply() {
  // Without a live renderer, the opacity still advances.
  if (MeshRenderer* r = renderer_.get()) RingVisuals::SetAlpha(*r, alpha_);
}
