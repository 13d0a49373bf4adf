/*
 * Projects points between world, camera, viewport and screen space, and keeps enabled cameras on
 * the RenderWorld list. The conversions rest on pixelRect(), which gives the aspect ratio for the
 * projection and maps viewport fractions to target pixels. Screen conversions chain through
 * viewport space in both directions. Nothing is cached: the transform, the fields and the target
 * size are read again on every call, so a change shows in the next result.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

ENGINE_COMPONENT(Camera);

// Leaves out listed_, so a copy starts with a fresh membership instead of claiming the original's
// place on the camera list. A new data member has to be added here by hand or copies silently get
// its default. The target texture is shared with the original, not duplicated.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor),
      clearColor(other.clearColor),
      depth(other.depth),
      rect(other.rect),
      targetTexture(other.targetTexture),
      cullingMask(other.cullingMask),
      depthTextureMode(other.depthTextureMode) {}

// The list holds raw pointers, so a camera destroyed while still enabled must be taken off it
// here.
Camera::~Camera() { RenderWorld::Leave(&RenderWorld::cameras, listed_); }

void Camera::OnEnable() { RenderWorld::Join(this, &RenderWorld::cameras, listed_); }

void Camera::OnDisable() { RenderWorld::Leave(&RenderWorld::cameras, listed_); }

Camera* Camera::main() {
  const auto& all = allCameras();
  // The list is in enabling order, so with several tagged cameras the one enabled first wins.
  for (Camera* c : all)
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

Rect Camera::pixelRect() const {
  const float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
  // The viewport is clipped to the target, as GL would.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f) * tw, y0 = std::clamp(rect.y, 0.0f, 1.0f) * th;
  // Both edges are clamped, not the size: x -0.5 with width 1 on a 1000 pixel target runs from 0
  // to 500. A viewport wholly outside the target ends up with zero size.
  float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f) * tw, y1 = std::clamp(rect.yMax(), 0.0f, 1.0f) * th;
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Rounds instead of truncating: half of a 1365 pixel target is 682.5 and gives 683.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty viewport reports a square aspect, which avoids dividing by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  if (!t) return Matrix4x4::identity;
  // Scale never reaches the view: a scaled camera object must not squash the picture.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  // The vertical extent is fixed and the width follows the aspect: orthographicSize 5 at 16:9
  // spans about 8.89 to each side and 5 up and down.
  const float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4(v.x, v.y, v.z, 1.0f);
  // w is the view depth for perspective (flips x and y behind the camera, like any projection)
  // and 1 for orthographic; a point exactly in the camera plane has no projection.
  const float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // Maps -1..1 to 0..1. The z returned is the camera-space distance, not the clip depth, because
  // ViewportToWorldPoint expects metres.
  return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  const float ndcX = vp.x * 2.0f - 1.0f, ndcY = vp.y * 2.0f - 1.0f, z = vp.z;
  // Undoes the projection by geometry instead of inverting the matrix. With a 60 degree field of
  // view and z 10, halfH is 10 * tan(30°), about 5.77, so viewport y 1 lies 5.77 m above the axis.
  // For perspective, z 0 collapses every point onto the camera position.
  float halfH = orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  const Vector3 local(ndcX * halfW, ndcY * halfH, z);
  const Transform* t = transform();
  return t ? t->position() + t->rotation() * local : local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Vector3 onNear = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
  const Transform* t = transform();
  // Orthographic rays are parallel, so they share the forward direction; perspective rays fan out
  // from the camera position through the near-plane point.
  if (orthographic || !t) return Ray(onNear, t ? t->forward() : Vector3::forward);
  return Ray(onNear, onNear - t->position());
}

}  // namespace engine
