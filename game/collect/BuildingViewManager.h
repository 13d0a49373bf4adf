#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine
class CameraSurround;

namespace CollectMode {

class UICollectSwitchBuilding;

/// The collection city's controller: greys the buildings not yet won, reveals the newly won ones
/// one by one when the scene opens (light column, colour, fireworks, sounds), flies the camera to
/// a tapped building and back, and on leaving marks what it revealed as seen and saves.
class BuildingViewManager : public engine::Behaviour {
 public:
  /// The scene's controller, once created.
  static BuildingViewManager* Instance() { return instance_.get(); }

  engine::Ref<UICollectSwitchBuilding> mSceneSelect;  // shows the city selected by sceneId
  std::shared_ptr<engine::Material> fadeMaterial;     // see-through look of buildings in the way
  engine::Ref<engine::Transform> viewTarget;          // the building the camera is focused on
  engine::Ref<CameraSurround> rootCamera;
  engine::Vector3 centerPosition{-68.4f, 0.0f, 106.5f};  // replaced by the rig's position at start
  engine::Ref<engine::Transform> minCameraConfig;        // camera pose of the overview
  engine::Ref<engine::Transform> maxCameraConfig;        // camera pose, local to the rig, when focused
  engine::Ref<engine::Transform> buildingRoot;           // child index = building number
  engine::Ref<engine::GameObject> lightColTemplate;
  engine::Ref<engine::Transform> sceneRoot;  // child sceneId is the current city
  bool isUnlocking = false;
  // 0 and 1 the city's own building materials, 2 and 3 their grey-capable stand-ins.
  std::vector<std::shared_ptr<engine::Material>> configMaterials;
  bool isFocusToBuilding = false;
  std::vector<int> unlockBuildCacheList;  // building numbers to reveal in this visit
  engine::Vector3 _lastTouchPos;
  int sceneId = 0;  // 0 the collectable city, 1 the locked second city
  float fadeAlpha = 0.35f;
  float fogStartMetres = 0.0f;  // both above zero: the haze of this scene while it is open
  float fogEndMetres = 0.0f;

  // Timings of the reveal, seconds.
  static constexpr float kColumnsShowSeconds = 0.5f;
  static constexpr float kRevealWaitSeconds = 0.5f;
  static constexpr float kCelebrateWaitSeconds = 0.7f;
  static constexpr float kEndWaitSeconds = 1.0f;
  static constexpr float kColorFadeSeconds = 1.0f;
  static constexpr float kColumnShrinkSeconds = 0.5f;
  static constexpr float kCameraMoveSeconds = 0.5f;
  static constexpr float kAutoTurnDegreesPerSecond = -10.0f;
  static constexpr float kNearCameraMetres = 1.0f;
  static constexpr float kTapSlopSquaredPixels = 0.01f;

  /// How long the reveal of `count` buildings takes.
  static float UnlockDuration(int count) {
    return kColumnsShowSeconds + (kRevealWaitSeconds + kCelebrateWaitSeconds) * count + kEndWaitSeconds;
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// City `id`'s root (child `id` of sceneRoot), or null.
  engine::Transform* GetSceneRoot(int id) const;
  /// Shows the city of sceneId.
  void UpdateScene();
  /// Every building's grey or colour from the save; newly won ones queued and revealed.
  void UpdateBuildingState();
  void UpdateOneBuildingState(int index);
  /// Fades building `index` from grey to full colour.
  void UpdateBuildingGrayToColor(int index);
  /// The reveal routine.
  engine::Routine CheckBuildingUnlock();
  void FocusBuilding(engine::Transform* target, bool forceSetPos);
  void ResumeCamera(bool forceSetPos);
  /// Sounds and tweens stopped, the home scene loaded.
  void GoBackHome();

  /// The building of the current city under a screen point, or null.
  engine::Transform* PickBuilding(engine::Vector2 screen) const;
  /// The building with number `index`, or null.
  engine::Transform* BuildingAt(int index) const;

  template <class V>
  void Visit(V& v) {
    v("mSceneSelect", mSceneSelect);
    v("rootCamera", rootCamera);
    v("centerPosition", centerPosition);
    v("minCameraConfig", minCameraConfig);
    v("maxCameraConfig", maxCameraConfig);
    v("buildingRoot", buildingRoot);
    v("lightColTemplate", lightColTemplate);
    v("sceneRoot", sceneRoot);
    v("sceneId", sceneId);
    v("fadeAlpha", fadeAlpha);
    v("fogStartMetres", fogStartMetres);
    v("fogEndMetres", fogEndMetres);
  }

 private:
  void MakeMaterials();
  void SwapTownMaterials();
  void UpdateFocused(bool touched);
  void UpdateOverview(bool overUI);
  void FadeBuildingsInTheWay();
  engine::GameObject* RaiseLightColumn(int number, int scene);
  void Celebrate(int number);
  void MoveCamera(engine::Transform* cameraPose, bool forceSetPos);

  static inline engine::Ref<BuildingViewManager> instance_;
  engine::RoutineHandle unlockRoutine_;
  bool tapArmed_ = false;  // the current touch began on the city, not on the panel
};

}  // namespace CollectMode
