/*
 * Turns world-space debug lines into screen segments and paints them behind the ImGui windows.
 * Collect asks physics and navigation for their lines, passes each through Project and keeps those
 * at least partly beyond the near plane; Draw then paints the kept list. Draw needs an ImGui frame
 * in progress, while Collect does not touch ImGui.
 */
#include "engine/devtools/windows/DebugView.h"

#include <imgui.h>

#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {

bool DebugView::Project(const Camera& camera, const Vector3& from, const Vector3& to, float screenHeight,
                        const Vector2& pixelsPerUnit, Vector2& a, Vector2& b) {
  Vector3 p = from, q = to;
  const float near = camera.nearClipPlane;
  float zp = camera.WorldToScreenPoint(p).z, zq = camera.WorldToScreenPoint(q).z;
  // Past this test at most one end is too near, so the two depths differ and the division below
  // cannot be by zero. With near 0.3 and depths -1 and 2, p moves by 1.3 / 3 of the segment and
  // lands at depth 0.3.
  if (zp < near && zq < near) return false;
  // Depth is affine along a world segment, so the near-plane crossing is a plain lerp; without
  // the cut a point behind the camera would project mirrored across the screen.
  if (zp < near)
    p = p + (q - p) * ((near - zp) / (zq - zp));
  else if (zq < near)
    q = q + (p - q) * ((near - zq) / (zp - zq));
  const Vector3 sp = camera.WorldToScreenPoint(p), sq = camera.WorldToScreenPoint(q);
  // Screen points count y from the bottom and ImGui from the top: y = 1000 on a 1080 pixel screen
  // at 2 pixels per unit becomes 40.
  a = Vector2(sp.x / pixelsPerUnit.x, (screenHeight - sp.y) / pixelsPerUnit.y);
  b = Vector2(sq.x / pixelsPerUnit.x, (screenHeight - sq.y) / pixelsPerUnit.y);
  return true;
}

void DebugView::Collect(const Camera& camera, float screenHeight, const Vector2& pixelsPerUnit) {
  segments_.clear();
  // Scratch segment reused for every line; Project fills its ends only when it returns true, and
  // push_back copies it.
  Segment s;
  // A system that is not installed adds no lines, and the other is still drawn.
  if (auto* physics = PhysicsWorld::Get()) {
    std::vector<DebugLine> lines;
    physics->DebugLines(lines);
    for (const auto& l : lines)
      if (Project(camera, l.from, l.to, screenHeight, pixelsPerUnit, s.a, s.b)) {
        s.color = l.color;
        segments_.push_back(s);
      }
  }
  if (auto* nav = NavSystem::Get()) {
    std::vector<NavDebugLine> lines;
    nav->DebugLines(lines);
    for (const auto& l : lines)
      if (Project(camera, l.from, l.to, screenHeight, pixelsPerUnit, s.a, s.b)) {
        s.color = l.color;
        segments_.push_back(s);
      }
  }
}

void DebugView::Draw() const {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const auto& s : segments_)
    list->AddLine(ImVec2(s.a.x, s.a.y), ImVec2(s.b.x, s.b.y),
                  ImGui::ColorConvertFloat4ToU32(ImVec4(s.color.r, s.color.g, s.color.b, s.color.a)), 1.0f);
}

}  // namespace engine
