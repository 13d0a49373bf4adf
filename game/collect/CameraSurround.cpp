/*
 * Turns drags, wheel movement and pinches into a wanted pose and eases the rig and its camera
 * towards it. Update changes only targetEulerAngles and cameraScaler; LateUpdate reads them and
 * moves the real transform and view, so SetCameraState and ResetCamera glide the same way. Awake
 * has to come first, because the zoom multiplies the field of view and orthographic size recorded
 * there.
 */
#include "game/collect/CameraSurround.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

ENGINE_COMPONENT(CameraSurround);

namespace {

// Below this a perspective camera degenerates; the zoom may ask for 0.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMinOrthographicSize = 0.01f;

// Corrects by one turn at most, enough for a start angle of 0..360 or a yaw that grew by one drag
// step. The sign matters to the pitch limits: 350 would be clamped to limitTop, while -10 goes to
// limitBottom.
float WrapDegrees(float a) {
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

}  // namespace

void CameraSurround::Awake() {
  if (!mCamera.get()) mCamera = gameObject()->GetComponentInChildren<Camera>(true);
  const Vector3 e = transform()->localEulerAngles();
  targetEulerAngles = Vector3(WrapDegrees(e.x), WrapDegrees(e.y), e.z);
  if (Camera* cam = mCamera.get()) {
    _originCameraFov = cam->fieldOfView;
    _originCameraSize = cam->orthographicSize;
  }
}

bool CameraSurround::IsClickUI() const {
  const EventSystem* events = EventSystem::current();
  return events && events->RaycastAt(Input::mousePosition) != nullptr;
}

void CameraSurround::Update() {
  // Blocks new input only; LateUpdate still eases to the last target.
  if (!enableInput || (isUIBlock && IsClickUI())) return;
  ReadTouches();
  if (enableScroll && Input::mouseScrollDelta.y != 0.0f) Scroll(Input::mouseScrollDelta.y, Time::deltaTime);
  if (Input::GetMouseButtonDown(2)) ResetCamera();
}

void CameraSurround::ReadTouches() {
  // Two fingers zoom; orbiting would otherwise follow whichever finger is primary.
  if (Input::touchCount >= 2) {
    const float d = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    if (pinchDistance_ > 0.0f && enableScroll) Pinch(pinchDistance_, d);
    pinchDistance_ = d;
    // Forgets the drag position, so the finger left after a pinch starts a new drag instead of
    // turning the rig by a jump.
    _lastMousePosition = _defaultMousePos;
    return;
  }
  pinchDistance_ = -1.0f;
  if (!Input::GetMouseButton(0)) {
    _lastMousePosition = _defaultMousePos;
    return;
  }
  const Vector3 now(Input::mousePosition.x, Input::mousePosition.y, 0.0f);
  if (_lastMousePosition != _defaultMousePos) Drag(Vector2(now.x - _lastMousePosition.x, now.y - _lastMousePosition.y));
  _lastMousePosition = now;
}

void CameraSurround::Drag(Vector2 pixels) {
  if (!enableDragH) pixels.x = 0.0f;
  if (!enableDragV) pixels.y = 0.0f;
  // 50 pixels turn the rig by 10 degrees; 100 pixels would give 20 and are cut to 15.
  const float x = std::clamp(pixels.x * kDragDegreesPerPixel, -kDragStepLimitDegrees, kDragStepLimitDegrees);
  const float y = std::clamp(pixels.y * kDragDegreesPerPixel, -kDragStepLimitDegrees, kDragStepLimitDegrees);
  targetEulerAngles.y = WrapDegrees(targetEulerAngles.y + x);
  targetEulerAngles.x = std::clamp(targetEulerAngles.x - y, limitBottom, limitTop);
}

void CameraSurround::Scroll(float axis, float deltaTime) {
  cameraScaler = std::clamp(cameraScaler + axis * kScrollRate * deltaTime, 0.0f, kMaxScaler);
}

void CameraSurround::Pinch(float fromDistance, float toDistance) {
  if (fromDistance <= 0.0f || toDistance <= 0.0f) return;
  // Going from 200 to 400 pixels apart halves the factor, which narrows the view.
  cameraScaler = std::clamp(cameraScaler * fromDistance / toDistance, 0.0f, kMaxScaler);
}

void CameraSurround::ResetCamera() { SetCameraState(Vector3::zero, 1.0f); }

void CameraSurround::SetCameraState(const Vector3& angles, float scaler) {
  targetEulerAngles = angles;
  cameraScaler = scaler;
}

void CameraSurround::LateUpdate() {
  const float t = Time::deltaTime * kFollowRate;
  const Vector3 e = transform()->localEulerAngles();
  // LerpAngle takes the short way round, so a yaw target that wrapped from 175 to -170 is reached
  // by turning 15 degrees onward.
  transform()->set_localEulerAngles(
      Vector3(Mathf::LerpAngle(e.x, targetEulerAngles.x, t), Mathf::LerpAngle(e.y, targetEulerAngles.y, t), e.z));
  if (Camera* cam = mCamera.get()) {
    cam->orthographicSize =
        std::max(Mathf::Lerp(cam->orthographicSize, _originCameraSize * cameraScaler, t), kMinOrthographicSize);
    cam->fieldOfView = std::max(Mathf::Lerp(cam->fieldOfView, _originCameraFov * cameraScaler, t), kMinFieldOfView);
  }
}
