#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

/// Conversions between world, screen and canvas spaces. Overlay canvases need no camera: their
/// world space is screen pixels.
namespace RectTransformUtility {
/// A screen point in `rect`'s local space (relative to its pivot); false when the rect is
/// degenerate (a zero scale). `camera` is for world-space canvases and may be null.
bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, const Camera* camera, Vector2& local);
/// True when the screen point falls inside the rect.
bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen, const Camera* camera = nullptr);
/// A world point's screen pixels through `camera` (the main camera when null; zero without any).
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
/// A screen point as a canvas position (canvas units from the canvas's bottom-left corner).
Vector2 ScreenToCanvasPoint(const Canvas& canvas, Vector2 screen);
/// Where a world point shows in `parent`'s local space, for a HUD marker over a 3D position;
/// false when the point is behind the camera (the marker should hide).
bool WorldToLocalPointInRectangle(const Camera* camera, const Vector3& world, RectTransform* parent, Vector2& local);
}  // namespace RectTransformUtility

}  // namespace engine
