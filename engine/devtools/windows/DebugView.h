#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

/// The world overlay the F3 switch shows: collider outlines from physics, navigation polygons and
/// agent paths from navigation, drawn on ImGui's background list (under every tools window) as
/// seen by the main camera. The renderer has no line pass, and the overlay must not change what a
/// screenshot of the game shows, so it lives with the tools.
class DebugView {
 public:
  /// A projected segment, in ImGui's units (top-left origin, y down).
  struct Segment {
    Vector2 a, b;
    Color color;
  };

  /// Projects a world segment through `camera` onto a screen of `screenHeight` pixels, divided by
  /// `pixelsPerUnit` (the framebuffer scale). The part nearer than the near plane is cut off;
  /// false when nothing of it is in front of the camera.
  static bool Project(const Camera& camera, const Vector3& from, const Vector3& to, float screenHeight,
                      const Vector2& pixelsPerUnit, Vector2& a, Vector2& b);

  /// Gathers and projects the lines of the installed physics world and navigation system.
  void Collect(const Camera& camera, float screenHeight, const Vector2& pixelsPerUnit);
  /// Segments of the last Collect.
  const std::vector<Segment>& segments() const { return segments_; }
  /// Draws the last Collect's segments behind every ImGui window.
  void Draw() const;

  bool enabled = false;

 private:
  std::vector<Segment> segments_;
};

}  // namespace engine
