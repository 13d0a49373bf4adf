#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

/// The match camera's rig: keeps the player's leader in view, steps back as the crowd grows,
/// moves to a fixed spot while the skin shop is open, looks through buildings that hide the
/// leader, and fixes the world angle that maps a screen drag to a walking direction.
class CameraManager : public engine::Behaviour {
 public:
  /// The scene's match camera, once its component has been created.
  static CameraManager* Instance() { return instance_.get(); }

  engine::Ref<engine::Transform> target;  // what the rig follows (the player's leader)
  engine::Vector3 targetPos = engine::Vector3::zero;
  engine::Ref<engine::Camera> _camera;             // the camera below the rig
  std::shared_ptr<engine::Material> fadeMaterial;  // see-through look of buildings in the way
  float portraitFieldOfView = 0.0f;                // the camera's own field of view, taken as the 9:16 framing
  float fadeAlpha = 0.35f;                         // opacity of fadeMaterial, 0..1
  engine::Vector3 WorldDirection{-1.0f, 0.0f, 1.0f};
  /// The screen direction that walks the leader towards world +z.
  engine::Vector3 MoveDirection{1.0f, 0.0f, 0.0f};
  float cameraScale = 0.0f;                           // zoom step x 0.5
  float _cameraScale = 0.0f;                          // follows cameraScale smoothly
  std::vector<engine::Vector3> cameraPosArr;          // camera local positions, one per zoom step
  engine::Vector3 previewSkinPos{14.0f, 8.4f, 0.0f};  // camera local position in the skin shop
  bool isPreviewSkin = false;
  std::array<int, 4> cameraAmountArr{50, 200, 400, 600};  // crowd sizes at which the camera steps back
  int curCameraPosIndex = 0;
  engine::Vector3 curCameraPosition = engine::Vector3::zero;  // where the camera glides to
  engine::Vector3 offset = engine::Vector3::zero;             // added to the target position

  /// The camera the HUD projects with.
  engine::Camera* curCamera() const;
  /// Follows `t` from now on, the rig jumping to it at once.
  void SetTarget(engine::Transform* t);
  /// Turns the rig to `angle` degrees of yaw and the drag mapping with it.
  void SetWorldAngle(float angle);
  /// Zoom step over the number of steps: floating texts shrink as the camera steps back.
  float GetCameraUIScaleRatio() const;
  /// The skin shop opened (true) or closed (false).
  void SetPreviewState(bool preview);
  /// Edit-time: appends the camera's local position as the next zoom step.
  void SaveCameraPos();
  /// Vertical field of view, degrees, for a window of `aspect` (width / height): the view keeps
  /// at least the width and the height that `portraitFieldOfView` shows on a 9:16 portrait
  /// screen, whichever needs more, so every window shape sees the crowd's surroundings.
  static float FieldOfViewFor(float aspect, float portraitFieldOfView);
  static constexpr float kPortraitAspect = 9.0f / 16.0f;
  /// Steps back once when a crowd of `amount` has outgrown the current step.
  void UpdateCameraScaleSetting(int amount);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  template <class V>
  void Visit(V& v) {
    v("target", target);
    v("fadeAlpha", fadeAlpha);
    v("cameraPosArr", cameraPosArr);
    v("previewSkinPos", previewSkinPos);
    v("cameraAmountArr", cameraAmountArr);
    v("curCameraPosition", curCameraPosition);
    v("offset", offset);
  }

 private:
  void SelectLeaderByKey();
  void FadeBuildingsInTheWay();
  /// Moves the scene's haze back as far as the camera has stepped back from where it started.
  void KeepHazeBehindTheCrowd();

  static inline engine::Ref<CameraManager> instance_;
  // The view the match starts with, where a small crowd returns when the shop closes.
  engine::Vector3 startCameraPosition_ = engine::Vector3::zero;
  // The scene's own fog band, taken on the first frame and given back when the rig goes.
  bool hazeTaken_ = false;
  float hazeStart_ = 0.0f, hazeEnd_ = 0.0f;
  float hazeFromDistance_ = 0.0f;  // the camera's distance from the rig when the band was taken
};
