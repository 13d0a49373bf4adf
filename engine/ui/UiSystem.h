#pragma once
#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBatcher.h"

namespace engine {

class Engine;
class UiRenderer;

/// What the last UI frame cost.
struct UiStats {
  int drawCalls = 0;  // GL draws issued (0 headless)
  int batches = 0;    // batches built over all canvases
  size_t quads = 0;
  double buildMs = 0;  // CPU time to lay out and batch every canvas
};

/// The UI frame steps: pointer events at the start of each frame (before Update), and layout,
/// batching and drawing of every root canvas after the 3D renderer. Headless it still lays out
/// and handles events, it only skips drawing.
class UiSystem {
 public:
  /// Installs the UI on `engine` (once; later calls return the same system). It draws on
  /// FrameStep::DrawUi, over the scene.
  static UiSystem* Install(Engine& engine);
  /// The installed system, or null.
  static UiSystem* Get() { return current_; }

  UiSystem();
  ~UiSystem();

  /// Rebuilds layout groups and size fitters of every root canvas.
  void UpdateLayouts();
  /// Handles this frame's pointer against the current layout.
  void ProcessEvents();
  /// Lays out and batches every canvas (CPU only); the benchmark calls it directly.
  void Build();
  /// Builds and, with a GL context, draws.
  void Render();

  EventSystem& eventSystem() { return events_; }
  const UiBatcher& batcher() const { return batcher_; }
  const UiStats& stats() const { return stats_; }

 private:
  static inline UiSystem* current_ = nullptr;
  EventSystem events_;
  UiBatcher batcher_, raycastBatcher_;
  std::unique_ptr<UiRenderer> renderer_;
  UiStats stats_;
};

}  // namespace engine
