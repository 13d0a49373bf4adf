#include "game/world/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/world/ISeeThrough.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(CameraManager);

namespace {
constexpr float kWorldAngle = 270.0f;      // the city is seen from the north
constexpr float kFollowSharpness = 4.0f;   // rig catch-up per second
constexpr float kNearCameraRadius = 1.0f;  // buildings this close to the camera are faded too

ISeeThrough* SeeThroughOf(const Collider* c) {
  GameObject* go = c ? c->gameObject() : nullptr;
  return go ? go->GetComponentInParent<ISeeThrough>() : nullptr;
}
}  // namespace

Camera* CameraManager::curCamera() const { return _camera.get(); }

void CameraManager::Awake() {
  instance_ = this;
  _camera = gameObject()->GetComponentInChildren<Camera>(true);
  fadeMaterial = Material::CreateFade();
  // A ghost rather than a tinted glass box: the crowd and the street behind stay readable.
  fadeMaterial->shader = Shader::Find("seethrough");
  fadeMaterial->name = "CameraFade";
  fadeMaterial->SetFloat("_AlphaScale", fadeAlpha);
  SetWorldAngle(kWorldAngle);
  GameManager::WEED_OUT_MODE = true;
}

void CameraManager::Start() {
  startCameraPosition_ = curCameraPosition;
  if (Camera* cam = curCamera(); cam && portraitFieldOfView <= 0.0f) portraitFieldOfView = cam->fieldOfView;
}

float CameraManager::FieldOfViewFor(float aspect, float portraitFieldOfView) {
  if (aspect <= 0.0f || portraitFieldOfView <= 0.0f) return portraitFieldOfView;
  // The portrait framing's width, seen in a narrower window, needs a taller view.
  const float halfTan = std::tan(portraitFieldOfView * 0.5f * Mathf::Deg2Rad) * kPortraitAspect / aspect;
  return std::max(portraitFieldOfView, 2.0f * std::atan(halfTan) * Mathf::Rad2Deg);
}

void CameraManager::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnChangePreviewState, this, &CameraManager::SetPreviewState);
  // The ring's effects and the soft particles read the scene's depth.
  if (GameManager::WEED_OUT_MODE)
    if (Camera* camera = curCamera()) camera->set_depthTextureMode(DepthTextureMode::Depth);
}

void CameraManager::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnChangePreviewState, this, &CameraManager::SetPreviewState);
}

void CameraManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
  if (hazeTaken_) {  // the next scene starts from its own band, not from a stepped-back one
    RenderSettings::fogStartDistance = hazeStart_;
    RenderSettings::fogEndDistance = hazeEnd_;
  }
}

void CameraManager::SetTarget(Transform* t) {
  target = t;
  if (t) transform()->set_position(t->position() + offset);
}

void CameraManager::SetWorldAngle(float angle) {
  transform()->set_localRotation(Quaternion::Euler(0.0f, angle, 0.0f));
  WorldDirection = Quaternion::AngleAxis(angle, Vector3::up) * Vector3(-1.0f, 0.0f, 1.0f);
  MoveDirection = Quaternion::AngleAxis(angle, Vector3::forward) * Vector3(1.0f, 0.0f, 0.0f);
}

float CameraManager::GetCameraUIScaleRatio() const {
  return static_cast<float>(curCameraPosIndex) / static_cast<float>(cameraAmountArr.size());
}

void CameraManager::SetPreviewState(bool preview) {
  if (isPreviewSkin == preview) return;
  isPreviewSkin = preview;
  if (preview) {
    curCameraPosition = previewSkinPos;
    return;
  }
  // Before the first step there is no zoom entry to go back to: return to the opening view
  // rather than jump out to the first step's distance.
  if (curCameraPosIndex <= 0 || cameraPosArr.empty()) {
    curCameraPosition = startCameraPosition_;
    return;
  }
  int i = std::clamp(curCameraPosIndex - 1, 0, static_cast<int>(cameraPosArr.size()) - 1);
  curCameraPosition = cameraPosArr[i];
}

void CameraManager::SaveCameraPos() {
  if (Camera* cam = _camera.get()) cameraPosArr.push_back(cam->transform()->localPosition());
}

void CameraManager::UpdateCameraScaleSetting(int amount) {
  int i = curCameraPosIndex;
  if (i >= static_cast<int>(cameraAmountArr.size()) - 1) return;
  if (amount <= cameraAmountArr[i]) return;
  if (i < static_cast<int>(cameraPosArr.size())) {
    // The shop keeps its own spot; the step is remembered for when it closes.
    if (!isPreviewSkin) curCameraPosition = cameraPosArr[i];
  } else {
    Log::WarningOnce("camera-steps", "CameraManager: no camera position for zoom step " + std::to_string(i));
  }
  cameraScale = static_cast<float>(i) * 0.5f;
  curCameraPosIndex = i + 1;
}

void CameraManager::Update() {
  SelectLeaderByKey();
  if (target.get()) FadeBuildingsInTheWay();
}

void CameraManager::SelectLeaderByKey() {
  AgentManager* registry = AgentManager::Instance();
  if (!registry) return;
  for (int digit = 0; digit <= 9; ++digit) {
    if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit))) continue;
    for (const Ref<PlayerAgent>& ref : registry->leaderList)
      if (PlayerAgent* leader = ref.get(); leader && leader->teamId() == digit) target = leader->transform();
  }
}

void CameraManager::FadeBuildingsInTheWay() {
  Camera* cam = _camera.get();
  Transform* t = target.get();
  if (!cam || !t || !fadeMaterial) return;
  const uint32_t mask = LayerMask::GetMask({"Building"});
  const Vector3 from = cam->transform()->position();
  const Vector3 to = t->position();

  std::array<Collider*, 4> near{};
  int n = Physics::OverlapSphereNonAlloc(from, kNearCameraRadius, near.data(), static_cast<int>(near.size()), mask);
  for (int k = 0; k < n; ++k)
    if (ISeeThrough* s = SeeThroughOf(near[k])) s->SetFade(fadeMaterial);

  Vector3 flat = to - from;
  flat.y = 0.0f;
  // Casts run on the ground plane: the ray must end under the target, not a camera-height
  // further on, or buildings behind the leader would fade too.
  const float distance = flat.magnitude();
  if (distance < 1e-3f) return;
  for (const RaycastHit& hit : Physics::RaycastAll(from, flat, distance, mask))
    if (ISeeThrough* s = SeeThroughOf(hit.collider)) s->SetFade(fadeMaterial);
}

void CameraManager::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  const float dt = Time::deltaTime;
  targetPos = t->position();
  transform()->set_position(Vector3::Lerp(transform()->position(), targetPos + offset, dt * kFollowSharpness));

  const LevelManager* level = LevelManager::Instance();
  if (!(level && level->GameEnd))
    if (const PlayerAgent* leader = t->gameObject()->GetComponent<PlayerAgent>())
      UpdateCameraScaleSetting(leader->amount);

  _cameraScale = Mathf::Lerp(_cameraScale, cameraScale, dt);
  if (Camera* cam = _camera.get()) {
    cam->transform()->set_localPosition(Vector3::Lerp(cam->transform()->localPosition(), curCameraPosition, dt));
    if (portraitFieldOfView > 0.0f) cam->fieldOfView = FieldOfViewFor(cam->aspect(), portraitFieldOfView);
  }
  KeepHazeBehindTheCrowd();
}

// The fog band is set for the closest view. A camera that stepped back for a big crowd would
// look at the crowd through a third of the haze, so the band moves back with it.
void CameraManager::KeepHazeBehindTheCrowd() {
  const Camera* cam = _camera.get();
  if (!cam) return;
  const float distance = cam->transform()->localPosition().magnitude();
  if (!hazeTaken_) {
    hazeTaken_ = true;
    hazeStart_ = RenderSettings::fogStartDistance;
    hazeEnd_ = RenderSettings::fogEndDistance;
    hazeFromDistance_ = distance;
  }
  const float back = std::max(0.0f, distance - hazeFromDistance_);
  RenderSettings::fogStartDistance = hazeStart_ + back;
  RenderSettings::fogEndDistance = hazeEnd_ + back;
}
