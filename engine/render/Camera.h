#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class RenderTexture;

/// What a camera renders besides its picture. `Depth`: its depth after the opaque draws, as a
/// texture the renderer keeps for it (Renderer::depthTexture) and hands to blended shaders.
enum class DepthTextureMode { None = 0, Depth = 1 };

/// A view of the scene: perspective or orthographic, looking along its transform's +z.
/// Screen points are pixels from the bottom-left of the target (the screen or `targetTexture`);
/// their z is the distance in front of the camera along its forward axis (negative behind it).
/// All of it is plain math and works without a GL context.
class Camera final : public Behaviour {
 public:
  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, metres
  float nearClipPlane = 0.3f;     // metres
  float farClipPlane = 1000.0f;   // metres
  Color backgroundColor{0.74f, 0.86f, 0.95f, 1.0f};
  bool clearColor = true;                  // false: keep what earlier cameras drew, clear depth only
  float depth = 0.0f;                      // cameras draw in increasing depth
  Rect rect{0, 0, 1, 1};                   // viewport, fractions of the target
  RenderTexture* targetTexture = nullptr;  // not owned; null draws to the screen
  uint32_t cullingMask = 0xFFFFFFFFu;      // layers it draws
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  void set_depthTextureMode(DepthTextureMode mode) { depthTextureMode = mode; }

  /// The camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
  /// Enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& allCameras() { return RenderWorld::All(&RenderWorld::cameras); }

  /// Pixel size of the target (screen or texture).
  int targetWidth() const;
  int targetHeight() const;
  /// The viewport in target pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// Viewport width over height.
  float aspect() const;

  /// World to camera space (camera at the origin looking along +z).
  Matrix4x4 worldToCameraMatrix() const;
  /// Camera space to GL clip space.
  Matrix4x4 projectionMatrix() const;
  /// Projection times view.
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  /// The six planes of what this camera can see.
  Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

  /// World point to screen pixels; z = distance in front of the camera (negative behind).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// Screen pixels (x, y) at z metres in front of the camera to a world point.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// World point to viewport coordinates (0..1 across the camera rect); z as for screen points.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// Viewport coordinates at z metres in front to a world point.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  /// The ray from the near plane through a screen point.
  Ray ScreenPointToRay(const Vector3& screen) const;
  /// Screen pixels to viewport coordinates and back (z passes through).
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Visit(V& v) {
    v("fieldOfView", fieldOfView);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("rect", rect);
    v("cullingMask", cullingMask);
    v("depthTextureMode", depthTextureMode);
  }

 private:
  RenderWorld::Membership listed_;
};

}  // namespace engine
