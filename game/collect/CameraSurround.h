#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

/// The orbiting camera rig of the collection city: a drag turns the rig (yaw freely, pitch a
/// little), the wheel or a pinch zooms by widening or narrowing the child camera's view, and the
/// rig eases towards what was asked after every frame.
class CameraSurround : public engine::Behaviour {
 public:
  float limitTop = 7.3f;     // pitch, degrees
  float limitBottom = 0.0f;  // pitch, degrees
  engine::Ref<engine::Camera> mCamera;
  engine::Vector3 targetEulerAngles;  // the rig's angles when created
  bool enableInput = true;
  bool isUIBlock = false;  // ignore touches that land on the UI
  float dragSpeed = 1.0f;  // kept for the scene files; the motion below has its own factors
  float scrollSpeed = 1.0f;
  float cameraScaler = 1.0f;  // zoom: multiplies field of view and orthographic size, 0..2
  bool enableScroll = true;
  bool enableDragV = true;
  bool enableDragH = true;
  engine::Vector3 _lastMousePosition{-1, -1, -1};  // (-1, -1, -1): no drag in progress
  engine::Vector3 _defaultMousePos{-1, -1, -1};
  float _originCameraFov = 60.0f;
  float _originCameraSize = 5.0f;

  static constexpr float kDragDegreesPerPixel = 0.2f;
  static constexpr float kDragStepLimitDegrees = 15.0f;  // per frame, each axis
  static constexpr float kScrollRate = 14.0f;            // zoom per wheel unit per second
  static constexpr float kFollowRate = 8.0f;             // easing factor per second
  static constexpr float kMaxScaler = 2.0f;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  /// Straight angles and zoom 1.
  void ResetCamera();
  /// Asks for these angles and this zoom; the rig eases there.
  void SetCameraState(const engine::Vector3& angles, float scaler);
  /// A UI element lies under the pointer.
  bool IsClickUI() const;

  /// One frame of dragging by `pixels` (screen movement since the last frame).
  void Drag(engine::Vector2 pixels);
  /// One frame of wheel movement `axis` over `deltaTime` seconds.
  void Scroll(float axis, float deltaTime);
  /// Two fingers went from `fromDistance` to `toDistance` pixels apart: spreading them zooms in.
  void Pinch(float fromDistance, float toDistance);

  template <class V>
  void Visit(V& v) {
    v("limitTop", limitTop);
    v("limitBottom", limitBottom);
    v("mCamera", mCamera);
    v("enableInput", enableInput);
    v("isUIBlock", isUIBlock);
    v("dragSpeed", dragSpeed);
    v("scrollSpeed", scrollSpeed);
    v("cameraScaler", cameraScaler);
    v("enableScroll", enableScroll);
    v("enableDragV", enableDragV);
    v("enableDragH", enableDragH);
  }

 private:
  void ReadTouches();
  float pinchDistance_ = -1.0f;  // pixels between two fingers last frame; negative without a pinch
};
