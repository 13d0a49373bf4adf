#pragma once
#include <cstddef>

namespace engine {

class Engine;

/// The small see-through panel in the top-left corner (F4): where the frame's time went, frame
/// rate, draw calls, object, body and agent counts.
class StatsOverlay {
 public:
  /// Draws the panel for this frame.
  void Draw(Engine& engine);

  bool enabled = false;

 private:
  void CountAgents(Engine& engine);

  // Walking the hierarchy for agents is not free; twice a second is enough for a readout.
  double nextCount_ = 0.0;
  size_t agents_ = 0, movingAgents_ = 0;
};

}  // namespace engine
