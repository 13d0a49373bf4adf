/*
 * Shows the collected city: buildings not yet unlocked are grey, newly won ones are revealed one
 * after another, and the camera moves between the whole city and one building. Awake prepares the
 * materials; Start places the camera and calls UpdateBuildingState, which queues new buildings and
 * starts the CheckBuildingUnlock coroutine. Each frame Update either handles taps in the overview
 * or, while viewTarget is set, turns the rig and fades what stands in the way. One number serves
 * as child index under buildingRoot, index into the saved unlockBuildings list and entry of
 * unlockBuildCacheList.
 */
#include "game/collect/BuildingViewManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenAll.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/collect/Building.h"
#include "game/collect/BuildingManager.h"
#include "game/collect/CameraSurround.h"
#include "game/collect/UICollectSwitchBuilding.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/UnlockBuildingState.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/utils/MyRandom.h"
#include "game/world/EffectManager.h"
#include "game/world/models/CityMaterials.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::MyRandom;

using CollectMode::BuildingViewManager;
ENGINE_COMPONENT(BuildingViewManager);

namespace CollectMode {

namespace {

// A saved entry ends at kUnlocked, the one state drawn in colour. Only kEnteredHome puts a
// building in the reveal queue, while the reveal itself also accepts kHasCollect.
constexpr int kUnlocked = static_cast<int>(UnlockBuildingState::UNLOCK);
constexpr int kHasCollect = static_cast<int>(UnlockBuildingState::HAS_COLLECT);
constexpr int kEnteredHome = static_cast<int>(UnlockBuildingState::HAS_COLLECT_ENTER_HOME);
constexpr float kMinColumnHeightMetres = 30.0f;

// The buildings stand square to the world axes, so their box is an axis-aligned box in the world.
Bounds WorldBox(const BoxCollider& box) {
  const Transform* t = box.transform();
  // The centre goes through the full transform but the size takes only the scale, which is right
  // only while no building is turned off the axes.
  return Bounds(t->TransformPoint(box.center()), Vector3::Scale(box.size(), t->lossyScale()));
}

// A building without a box gives zero, which callers use as it is: the light column falls back to
// its smallest size and the fireworks start at the building's own position.
Vector3 BoxSize(const Transform* building) {
  const auto* box = building ? building->gameObject()->GetComponent<BoxCollider>() : nullptr;
  return box ? box->size() : Vector3::zero;
}

Vector3 BoxCenter(const Transform* building) {
  const auto* box = building ? building->gameObject()->GetComponent<BoxCollider>() : nullptr;
  return box ? box->center() : Vector3::zero;
}

void SetGray(MeshRenderer* r, float gray) {
  MaterialPropertyBlock block;
  // The block is read before it is written so that other properties set on this renderer survive.
  // Grey is set per renderer, which lets buildings share one material and still differ.
  r->GetPropertyBlock(block);
  block.SetFloat("_GrayScaler", gray);
  r->SetPropertyBlock(block);
}

int EntryOf(int index) {
  const std::vector<int>& save = GameSave::Data().unlockBuildings;
  // An index outside the saved list reads as 0, the value BuildingManager also fills in for
  // buildings not won yet.
  return index >= 0 && index < static_cast<int>(save.size()) ? save[index] : 0;
}

// Transform tweens are tagged with the transform's object; a new camera move replaces the last one.
void KillTweensOf(Transform* t) {
  if (t) Tweens::Kill(TweenTag(t->gameObject()));
}

}  // namespace

void BuildingViewManager::Awake() {
  instance_ = this;
  // The whole model is seen from far off; the match's haze would swallow it.
  if (fogStartMetres > 0.0f && fogEndMetres > fogStartMetres) {
    // Reached only when both distances are set and in order; otherwise the fog stays as it was.
    // OnDestroy resets the render settings for the next scene.
    RenderSettings::fogStartDistance = fogStartMetres;
    RenderSettings::fogEndDistance = fogEndMetres;
  }
  // The order matters: the swap needs the grey materials made here, and the buildings must record
  // their materials after the swap, or a fade would later bring back one that cannot turn grey.
  MakeMaterials();
  SwapTownMaterials();
  // Buildings woke before this: what they remember must be the grey-capable stand-ins.
  if (Transform* root = buildingRoot.get())
    for (Building* b : root->gameObject()->GetComponentsInChildren<Building>(true)) b->SaveMaterials();
  UpdateScene();
}

void BuildingViewManager::MakeMaterials() {
  // Slots 0 and 1 hold the town materials and slots 2 and 3 their grey-capable partners, so
  // partner i sits at i + 2. A slot that is already filled is kept.
  if (configMaterials.size() < 4) configMaterials.resize(4);
  const char* names[2] = {"SimpleTown", "SimpleTown1"};
  for (int i = 0; i < 2; ++i) {
    if (!configMaterials[i]) configMaterials[i] = CityMaterials::Get(names[i]);
    if (!configMaterials[i + 2]) {
      auto gray = Material::CreateGrayscale(Color::white, 1.0f);
      gray->shader = Shader::Find("town_gray");
      gray->name = std::string(names[i]) + "Gray";
      configMaterials[i + 2] = gray;
    }
  }
  if (!fadeMaterial) {
    fadeMaterial = Material::CreateFade();
    fadeMaterial->shader = Shader::Find("seethrough");
    fadeMaterial->name = "CollectFade";
    fadeMaterial->SetFloat("_AlphaScale", fadeAlpha);
  }
}

void BuildingViewManager::SwapTownMaterials() {
  // Every city of the scene: the collectable one greys by building, the locked ones stay grey.
  Transform* root = sceneRoot.get() ? sceneRoot.get() : buildingRoot.get();
  if (!root) return;
  for (MeshRenderer* r : root->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->sharedMaterial) continue;
    if (r->sharedMaterial->name == "SimpleTown")
      r->sharedMaterial = configMaterials[2];
    else if (r->sharedMaterial->name == "SimpleTown1")
      r->sharedMaterial = configMaterials[3];
  }
}

void BuildingViewManager::Start() {
  if (CameraSurround* rig = rootCamera.get()) {
    centerPosition = rig->transform()->position();
    Camera* cam = rig->mCamera.get();
    if (Transform* pose = minCameraConfig.get(); cam && pose) {
      cam->transform()->set_position(pose->position());
      cam->transform()->set_rotation(pose->rotation());
    }
  }
  UpdateBuildingState();
}

void BuildingViewManager::OnDestroy() {
  // Whatever the reveal had not got to yet counts as seen: the player was here.
  std::vector<int>& save = GameSave::Data().unlockBuildings;
  // Numbers already revealed are still in this list; setting them again changes nothing.
  for (int n : unlockBuildCacheList)
    if (n >= 0 && n < static_cast<int>(save.size())) save[n] = kUnlocked;
  // Read after the loop above so that the buildings just marked count. The flags are saved with
  // the rest, so each report goes out once per save; progress that jumps from 0.4 to 1.0 between
  // visits sends both.
  const float p = GameSave::GetBuildingUnlockProgress();
  GameSave::SaveData& data = GameSave::Data();
  if (p >= 0.5f && !data.halfBuildingCollectReport) {
    data.halfBuildingCollectReport = true;
    QorNative::Analytics::AnalyticsWrapper::Instance()->Report("halfoccupy");
  }
  if (p >= 1.0f && !data.allBuildingCollectReport) {
    data.allBuildingCollectReport = true;
    QorNative::Analytics::AnalyticsWrapper::Instance()->Report("alloccupy");
  }
  GameSave::Save();
  RenderSettings::Reset();  // the next scene starts in the usual daylight
  // Cleared only while it still points here, so a manager created in the meantime keeps its place.
  if (instance_.get() == this) instance_ = nullptr;
}

Transform* BuildingViewManager::GetSceneRoot(int id) const {
  Transform* root = sceneRoot.get();
  if (!root || id < 0 || id >= root->childCount()) return nullptr;
  return root->GetChild(id);
}

void BuildingViewManager::UpdateScene() {
  if (UICollectSwitchBuilding* select = mSceneSelect.get()) select->set_index(sceneId);
}

Transform* BuildingViewManager::BuildingAt(int index) const {
  Transform* root = buildingRoot.get();
  if (!root || index < 0 || index >= root->childCount()) return nullptr;
  return root->GetChild(index);
}

void BuildingViewManager::UpdateBuildingState() {
  Transform* root = buildingRoot.get();
  if (!root) return;
  for (int i = 0; i < root->childCount(); ++i) UpdateOneBuildingState(i);
  // One reveal at a time: a call while it runs only queues, and the running reveal walks the
  // list by position, so the list keeps its order until it is done.
  if (unlockRoutine_) return;
  // The highest number is revealed first: 2, 7, 5 becomes 7, 5, 2.
  std::sort(unlockBuildCacheList.begin(), unlockBuildCacheList.end(), std::greater<int>());
  if (!unlockBuildCacheList.empty()) unlockRoutine_ = StartRoutine(CheckBuildingUnlock());
}

void BuildingViewManager::UpdateOneBuildingState(int index) {
  const int entry = EntryOf(index);
  // This runs again on every state update, so the search keeps a building from being queued twice.
  if (entry == kEnteredHome &&
      std::find(unlockBuildCacheList.begin(), unlockBuildCacheList.end(), index) == unlockBuildCacheList.end())
    unlockBuildCacheList.push_back(index);
  Transform* building = BuildingAt(index);
  if (!building) return;
  // A queued building is not kUnlocked yet, so it stays grey until its turn in the reveal.
  const float gray = entry == kUnlocked ? 0.0f : 1.0f;
  for (MeshRenderer* r : building->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) SetGray(r, gray);
}

void BuildingViewManager::UpdateBuildingGrayToColor(int index) {
  Transform* building = BuildingAt(index);
  if (!building) return;
  for (MeshRenderer* r : building->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    SetGray(r, 1.0f);
    // The tween can outlive the renderer, so it holds a Ref and skips the step once the renderer
    // is gone.
    Ref<MeshRenderer> ref(r);
    Tweens::Virtual(1.0f, 0.0f, kColorFadeSeconds,
                    [ref](float v) {
                      if (MeshRenderer* live = ref.get()) SetGray(live, v);
                    })
        .SetEase(Ease::Linear)
        .SetTarget(r);
  }
}

GameObject* BuildingViewManager::RaiseLightColumn(int number, int scene) {
  Transform* building = BuildingAt(number);
  GameObject* templ = lightColTemplate.get();
  if (!building || !templ) return nullptr;
  GameObject* column = Instantiate(templ, GetSceneRoot(scene));
  const Vector3 size = BoxSize(building), centre = BoxCenter(building);
  // Only x and z of the box centre are added, so the column stands at the building's own height
  // and not at the middle of its box.
  column->transform()->set_position(building->position() + Vector3(centre.x, 0.0f, centre.z));
  // A box 10 high gives a height scale of max(20, 30) = 30, and one 20 high gives 40. The extra 1
  // on x and z keeps the column wider than the box.
  column->transform()->set_localScale(
      Vector3(size.x + 1.0f, std::max(size.y * 2.0f, kMinColumnHeightMetres), size.z + 1.0f));
  column->SetActive(true);
  return column;
}

Routine BuildingViewManager::CheckBuildingUnlock() {
  const int scene = sceneId;
  std::vector<int>& save = GameSave::Data().unlockBuildings;
  isUnlocking = true;
  std::vector<Ref<GameObject>> columns;
  // A column that could not be made is stored as null, so columns[i] still belongs to entry i of
  // the queue.
  for (int n : unlockBuildCacheList) columns.emplace_back(RaiseLightColumn(n, scene));
  co_await WaitForSeconds{kColumnsShowSeconds};

  // The size is read on each pass, so a building queued during the reveal gets its turn too. It
  // has no column, which is why columns is checked separately below: with two at the start and one
  // added, the third only changes colour and celebrates.
  for (size_t i = 0; i < unlockBuildCacheList.size(); ++i) {
    const int n = unlockBuildCacheList[i];
    // The camera goes to the first building only; the later ones are revealed without moving it.
    if (i == 0) FocusBuilding(BuildingAt(n), false);
    if (n >= 0 && n < static_cast<int>(save.size()) && (save[n] == kHasCollect || save[n] == kEnteredHome)) {
      UpdateBuildingGrayToColor(n);
      // Set before OnUpdateCollectState is sent, so listeners that read the save find the building
      // unlocked. The check above keeps a building that is already unlocked from flashing grey
      // again.
      save[n] = kUnlocked;
    }
    if (i < columns.size())
      if (GameObject* column = columns[i].get()) {
        Ref<GameObject> ref(column);
        DOScaleY(column->transform(), 0.0f, kColumnShrinkSeconds).OnComplete([ref] {
          if (GameObject* c = ref.get()) Object::Destroy(c);
        });
      }
    co_await WaitForSeconds{kRevealWaitSeconds};
    GlobalEvent::Dispatcher(GlobalEvents::OnUpdateCollectState);
    Celebrate(n);
    co_await WaitForSeconds{kCelebrateWaitSeconds};
  }
  co_await WaitForSeconds{kEndWaitSeconds};
  // Kept now, not only on leaving: a game closed in this scene frees it without its last hooks.
  GameSave::Save();
  isUnlocking = false;
  // Clearing the handle is what lets a later UpdateBuildingState start another reveal.
  unlockRoutine_ = {};
}

void BuildingViewManager::Celebrate(int number) {
  AudioManager* audio = AudioManager::Instance();
  audio->Play("shoot", 1.0f);
  for (int j = 1; j <= 2; ++j) {
    // One random offset serves both sounds of a round, so the firework follows its shot by exactly
    // 0.5 s. With r = 0.1 the delays are 0.6 and 1.1 in the first round, 1.1 and 1.6 in the
    // second.
    const float r = MyRandom::Range(0.0f, 0.2f);
    audio->DelayPlay(j * 0.5f + r, "shoot", 1.0f);
    audio->DelayPlay(j * 0.5f + r + 0.5f, "firework" + std::to_string(MyRandom::Range(0, 2)), 0.5f);
  }
  Transform* building = BuildingAt(number);
  EffectManager* effects = EffectManager::Instance();
  if (!building || !effects) return;
  ParticleSystem* fireworks = effects->GetParticles(EffectManager::Names::Fireworks);
  if (!fireworks) return;
  // It stays in its pool's node, which stands at the origin, so that it goes back when it ends.
  fireworks->transform()->set_position(building->position() + Vector3(0.0f, BoxSize(building).y, 0.0f));
  fireworks->gameObject()->SetActive(true);
  fireworks->Play();
}

void BuildingViewManager::MoveCamera(Transform* pose, bool forceSetPos) {
  CameraSurround* rig = rootCamera.get();
  Camera* cam = rig ? rig->mCamera.get() : nullptr;
  if (!cam || !pose) return;
  Transform* t = cam->transform();
  // Needed for the jump as well: a tween still running would drag the camera away from the pose
  // again.
  KillTweensOf(t);
  if (forceSetPos) {
    t->set_localRotation(pose->localRotation());
    t->set_localPosition(pose->localPosition());
    return;
  }
  // Local values are copied, so the camera reaches the pose's place only if the parents of both
  // line up.
  DOLocalRotateQuaternion(t, pose->localRotation(), kCameraMoveSeconds);
  DOLocalMove(t, pose->localPosition(), kCameraMoveSeconds);
}

void BuildingViewManager::FocusBuilding(Transform* target, bool forceSetPos) {
  if (!target) return;
  isFocusToBuilding = true;
  // This is what switches Update from taps to turning and fading; ResumeCamera clears it to switch
  // back.
  viewTarget = target;
  MoveCamera(maxCameraConfig.get(), forceSetPos);
  if (CameraSurround* rig = rootCamera.get()) {
    Transform* t = rig->transform();
    KillTweensOf(t);
    if (forceSetPos)
      t->set_position(target->position());
    else
      DOMove(t, target->position(), kCameraMoveSeconds);
  }
}

void BuildingViewManager::ResumeCamera(bool forceSetPos) {
  isFocusToBuilding = false;
  // Cleared before the camera starts back, so a tap can already choose another building while it
  // is still moving.
  viewTarget = nullptr;
  CameraSurround* rig = rootCamera.get();
  Camera* cam = rig ? rig->mCamera.get() : nullptr;
  Transform* pose = minCameraConfig.get();
  if (cam && pose) {
    Transform* t = cam->transform();
    KillTweensOf(t);
    // The turn back is always eased, even when the position jumps.
    DOLocalRotateQuaternion(t, pose->localRotation(), kCameraMoveSeconds);
    if (forceSetPos)
      t->set_localPosition(pose->localPosition());
    else
      DOLocalMove(t, pose->localPosition(), kCameraMoveSeconds);
  }
  if (rig) {
    Transform* t = rig->transform();
    KillTweensOf(t);
    if (forceSetPos)
      t->set_localPosition(Vector3::zero);
    else
      DOLocalMove(t, Vector3::zero, kCameraMoveSeconds);
  }
}

void BuildingViewManager::GoBackHome() {
  if (AudioManager* audio = AudioManager::Existing()) audio->Stop();
  // Stopped before the load so that no tween goes on working on objects of the scene being left.
  Tweens::KillAll();
  SceneManager::LoadScene("GameMini");
}

Transform* BuildingViewManager::PickBuilding(Vector2 screen) const {
  CameraSurround* rig = rootCamera.get();
  Camera* cam = rig ? rig->mCamera.get() : nullptr;
  Transform* city = GetSceneRoot(sceneId);
  if (!cam || !city) return nullptr;
  const Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  const int layer = Layers::NameToLayer("Building");
  Transform* best = nullptr;
  float nearest = std::numeric_limits<float>::infinity();
  for (BoxCollider* box : city->gameObject()->GetComponentsInChildren<BoxCollider>(false)) {
    if (box->gameObject()->layer != layer) continue;
    float d = 0.0f;
    // The nearest box along the ray wins, whatever the child order: hits at 40 and 25 pick the one
    // at 25.
    if (WorldBox(*box).IntersectRay(ray, d) && d < nearest) {
      nearest = d;
      best = box->transform();
    }
  }
  return best;
}

void BuildingViewManager::Update() {
  const bool touched = Input::GetMouseButton(0);
  const EventSystem* events = EventSystem::current();
  const bool overUI = events && events->IsPointerOverGameObject();
  if (touched && overUI) {
    // A press on the UI cancels the tap, so sliding off it and letting go over the city chooses
    // nothing. The return also skips the fading, so see-through buildings turn opaque again if the
    // press lasts past kFadeHoldSeconds.
    tapArmed_ = false;
    return;
  }
  if (viewTarget.get())
    UpdateFocused(touched);
  else
    UpdateOverview(overUI);
}

void BuildingViewManager::UpdateFocused(bool touched) {
  if (CameraSurround* rig = rootCamera.get(); rig && !touched) {
    float yaw = rig->targetEulerAngles.y + kAutoTurnDegreesPerSecond * Time::deltaTime;
    // Keeps the angle from falling without end: -180.5 becomes 179.5, the same direction.
    if (yaw < -180.0f) yaw += 360.0f;
    rig->targetEulerAngles.y = yaw;
  }
  // Runs while the screen is touched too, because each see-through request lapses unless it is
  // renewed.
  FadeBuildingsInTheWay();
}

void BuildingViewManager::FadeBuildingsInTheWay() {
  CameraSurround* rig = rootCamera.get();
  Camera* cam = rig ? rig->mCamera.get() : nullptr;
  Transform* target = viewTarget.get();
  BuildingManager* buildings = BuildingManager::Instance();
  if (!cam || !target || !fadeMaterial || !buildings) return;
  const Vector3 from = cam->transform()->position();
  const Vector3 to = target->position();
  const float distance = Vector3::Distance(from, to);
  const Ray ray(from, to - from);
  for (const Ref<Building>& ref : buildings->_results) {
    Building* b = ref.get();
    if (!b || b->transform() == target) continue;
    const auto* box = b->GetComponent<BoxCollider>();
    if (!box) continue;
    const Bounds world = WorldBox(*box);
    float d = 0.0f;
    // Catches a building the camera is inside or close beside, even when it is off the line to the
    // target. Both sides are squared, which spares a square root.
    const bool near = world.SqrDistance(from) <= kNearCameraMetres * kNearCameraMetres;
    // A hit beyond the target does not count: with the target 50 away, a box hit at 30 fades and
    // one at 70 stays opaque.
    if (near || (world.IntersectRay(ray, d) && d <= distance)) b->SetFade(fadeMaterial);
  }
}

void BuildingViewManager::UpdateOverview(bool overUI) {
  const Vector3 pointer(Input::mousePosition.x, Input::mousePosition.y, 0.0f);
  if (Input::GetMouseButtonDown(0)) {
    _lastTouchPos = pointer;
    tapArmed_ = true;
  }
  // A release counts only if its press was seen here and not cancelled since.
  if (!Input::GetMouseButtonUp(0) || !tapArmed_) return;
  tapArmed_ = false;
  // A finger that moved was turning the camera, not choosing a building.
  if ((pointer - _lastTouchPos).sqrMagnitude() >= kTapSlopSquaredPixels) return;
  const EventSystem* events = EventSystem::current();
  if (overUI || (events && events->currentSelectedGameObject())) return;
  if (Transform* hit = PickBuilding(Input::mousePosition)) FocusBuilding(hit, false);
}

}  // namespace CollectMode
