#pragma once

namespace engine {

class Engine;

/// Keeps MeshRenderer::isVisible up to date: a frustum test of each enabled renderer's world
/// bounds against the main camera at the configured screen size. It is independent of any GPU,
/// so game rules that ask "is it on screen" answer the same headless. It runs as FrameStep::Visibility,
/// before anything draws, every frame in every mode: after LateUpdate
/// (where cameras follow their targets) and after destroys, so the answer describes the frame
/// that was just simulated and holds until the next frame's end.
class Visibility {
 public:
  /// Adds the step to the engine (once; later calls return the installed one).
  static Visibility* Install(Engine& engine);
  /// Recomputes every renderer's isVisible now.
  static void Refresh();
};

}  // namespace engine
