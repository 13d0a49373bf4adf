/*
 * Connects the UI to the engine's frame through two steps, one for pointer events and one for
 * drawing. Both refresh the layouts first and then walk the root canvases in order, each into its
 * own batcher. Drawing needs the renderer, which exists only if a GL context was present at
 * Install.
 */
#include "engine/ui/UiSystem.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem* UiSystem::Install(Engine& engine) {
  RegisterUiComponents();
  // Returning here on a repeated call keeps the frame steps from being registered twice.
  if (auto* s = engine.GetModule<UiSystem>()) return s;
  auto* s = engine.AddModule(std::make_unique<UiSystem>());
  if (HasGlContext()) s->renderer_ = std::make_unique<UiRenderer>();
  if (Renderer* scene = engine.GetModule<Renderer>(); scene && s->renderer_)
    scene->AddWarmupSource([s, scene](std::vector<WarmDraw>& out) {
      s->renderer_->set_mipBlend(scene->quality().uiMipBlend);
      s->Build();
      s->renderer_->DescribeDraws(s->batcher_, out);
    });
  engine.AddStep(FrameStep::UiEvents, [s] { s->ProcessEvents(); });
  engine.AddStep(FrameStep::DrawUi, [s, &engine] {
    // Read again each frame, so a change to the quality setting shows up in the next draw.
    if (const Renderer* scene = engine.GetModule<Renderer>(); scene && s->renderer_)
      s->renderer_->set_mipBlend(scene->quality().uiMipBlend);
    s->Render();
  });
  return s;
}

UiSystem::UiSystem() { current_ = this; }
UiSystem::~UiSystem() {
  // Clears the pointer only if it still refers to this object, so destroying an older system
  // leaves a newer one reachable.
  if (current_ == this) current_ = nullptr;
}

void UiSystem::UpdateLayouts() {
  for (Canvas* c : Canvas::RootCanvasesInOrder()) {
    // The root's size must be current before the rebuild, because its layout groups divide up that
    // space.
    c->UpdateRootRect();
    LayoutRebuilder::ForceRebuildLayoutImmediate(c->GetComponent<RectTransform>());
  }
}

void UiSystem::ProcessEvents() {
  UpdateLayouts();
  raycastBatcher_.Clear();
  // Collects targets without making quads. The separate batcher leaves the last built frame in
  // batcher_ intact for batcher() and stats().
  for (Canvas* c : Canvas::RootCanvasesInOrder()) raycastBatcher_.Build(*c, false);
  events_.Process(raycastBatcher_.targets());
}

void UiSystem::Build() {
  // The timer starts before UpdateLayouts, so buildMs includes layout as well as batching.
  // drawCalls is left alone here and keeps the value from the last Render.
  const auto t0 = std::chrono::steady_clock::now();
  UpdateLayouts();
  batcher_.Clear();
  for (Canvas* c : Canvas::RootCanvasesInOrder()) batcher_.Build(*c, true);
  stats_.batches = static_cast<int>(batcher_.batches().size());
  stats_.quads = batcher_.vertices().size() / 4;
  stats_.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void UiSystem::Render() {
  Build();
  stats_.drawCalls = renderer_ ? renderer_->Draw(batcher_, Screen::width(), Screen::height()) : 0;
}

}  // namespace engine
