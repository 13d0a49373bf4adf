/*
 * Converts points between world, screen, canvas and rect-local space. RectangleContainsScreenPoint
 * and WorldToLocalPointInRectangle both rest on ScreenPointToLocalPointInRectangle, which runs the
 * screen point back through the rect's inverted local-to-world matrix; world points first go
 * through a camera. No state is kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, const Camera*, Vector2& local) {
  if (!rect || !rect->transform()) return false;
  rect->SyncTransforms();
  const Matrix4x4& m = rect->transform()->localToWorldMatrix();
  // A zero scale, for example, gives a determinant of 0 and no inverse; local is then left
  // unwritten.
  if (std::abs(m.determinant()) < 1e-12f) return false;
  const Vector3 p = m.inverse().MultiplyPoint3x4(Vector3(screen.x, screen.y, 0.0f));
  local = Vector2(p.x, p.y);
  return true;
}

bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  const Rect r = rect->rect();
  // Edges count as inside, so a point on the border shared by two rects hits both.
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  if (!camera) camera = Camera::main();
  if (!camera) return Vector2::zero;
  const Vector3 s = camera->WorldToScreenPoint(world);
  return Vector2(s.x, s.y);
}

Vector2 ScreenToCanvasPoint(const Canvas& canvas, Vector2 screen) {
  // At scale factor 2, screen x 300 becomes canvas x 150.
  const float s = canvas.scaleFactor();
  return Vector2(screen.x / s, screen.y / s);
}

bool WorldToLocalPointInRectangle(const Camera* camera, const Vector3& world, RectTransform* parent, Vector2& local) {
  if (!camera) camera = Camera::main();
  if (!camera) return false;
  const Vector3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0.0f) return false;
  return ScreenPointToLocalPointInRectangle(parent, Vector2(s.x, s.y), camera, local);
}

}  // namespace RectTransformUtility
}  // namespace engine
