// The collection city: which buildings are revealed, in what order and when, what leaving the
// scene keeps, and how touches turn and aim the camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/collect/Building.h"
#include "game/collect/BuildingViewManager.h"
#include "game/collect/CameraSurround.h"
#include "game/collect/LightColumn.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/services/IAnalytics.h"
#include "tests/support/RecordingAnalytics.h"

using namespace engine;
using CollectMode::BuildingViewManager;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A row of `count` ten-metre buildings 20 m apart along x, each with a model renderer, under the
// collection city's manager; an empty locked city; the rig with its two camera poses; the effects.
Json CollectScene(int count) {
  // Each collider is 10 m high with its centre 5 m up, so it stands on the ground; ScreenPointOf
  // aims at that centre.
  Json buildings = Json::array();
  for (int i = 0; i < count; ++i)
    buildings.push_back({{"name", "1_House_" + std::to_string(i)},
                         {"transform", {{"position", {i * 20.0f, 0.0f, 0.0f}}}},
                         {"components", {{{"type", "BoxCollider"}, {"center", {0, 5, 0}}, {"size", {10, 10, 10}}}}},
                         {"children", {{{"name", "Model"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
  // The buildings are added with a JSON patch whose path counts by position: object 2 is
  // SceneRoot, its first child City0, and that one's first child Buildings. Moving an object in
  // the list means changing the path. Camera and Min share one pose, the overview; Max is the
  // closer pose for a focused building.
  return Json::parse(R"({"objects": [
    {"name": "Effects", "components": [{"type": "EffectManager", "effectTemplates": ["@effects/Fireworks"],
                                        "cacheParticles": false}]},
    {"name": "Rig", "components": [{"type": "CameraSurround"}], "children": [
      {"name": "Camera", "transform": {"position": [0, 120, -60], "rotation": [60, 0, 0]},
       "components": [{"type": "Camera", "fieldOfView": 50}]},
      {"name": "Min", "transform": {"position": [0, 120, -60], "rotation": [60, 0, 0]}},
      {"name": "Max", "transform": {"position": [0, 30, -40], "rotation": [30, 0, 0]}}]},
    {"name": "SceneRoot", "components": [{"type": "UICollectSwitchBuilding"}], "children": [
      {"name": "City0", "children": [{"name": "Buildings", "components": [{"type": "BuildingManager"}]}]},
      {"name": "City1"}]},
    {"name": "View", "components": [{"type": "BuildingViewManager", "mSceneSelect": "#SceneRoot", "rootCamera": "#Rig",
      "minCameraConfig": "#Rig/Min", "maxCameraConfig": "#Rig/Max", "buildingRoot": "#SceneRoot/City0/Buildings",
      "sceneRoot": "#SceneRoot", "lightColTemplate": "@prefabs/CollectLightColumn"}]}
  ]})")
      .patch(
          Json::array({{{"op", "add"}, {"path", "/objects/2/children/0/children/0/children"}, {"value", buildings}}}));
}

// Gives each test a fresh engine, save and preferences. A test calls Open with the save entries it
// wants, steps time with Frame or Run, and may call Leave to see what was kept. An entry in
// unlockBuildings is 0 for locked, 1 for won but not yet announced, 2 for new and waiting for its
// reveal, and 3 for seen.
class CollectModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("collect-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    QorEvents::GlobalEvent::Dispose();
    Input::Reset();
    Screen::SetSize(540, 960);
    GameManager::hasInited = true;  // the save below is the whole story; nothing is read from disk
    GameSave::Data() = GameSave::SaveData();
    // The save and the global events are cleared before the engine exists, so nothing in it starts
    // from what an earlier test left. The systems are installed before a scene is loaded.
    engine_ = std::make_unique<Engine>();
    TweenManager::Install(*engine_);
    AudioSystem::Install(*engine_, /*openDevice=*/false);
    UiSystem::Install(*engine_);
    engine_->services().Provide<QorNative::Analytics::IAnalytics>(&analytics);
  }
  void TearDown() override {
    // The engine goes first: destroying the view writes the save, so the preferences directory
    // must still be there.
    engine_.reset();
    QorEvents::GlobalEvent::Dispose();
    Input::Reset();
    fs::remove_all(dir_);
  }

  // Opens the scene over a save whose list is `entries` (the scene has `count` buildings).
  void Open(const std::vector<int>& entries, int count) {
    GameSave::Data().unlockBuildings = entries;
    SceneLoader::LoadScene(CollectScene(count), "collect", engine_->activeSceneHandle());
    view = BuildingViewManager::Instance();
    ASSERT_NE(view, nullptr);
  }
  void Leave() {
    // Destroying the manager's object is what counts as leaving; the other objects of the loaded
    // scene are not touched. A second call finds view null and does nothing.
    if (GameObject* go = view ? view->gameObject() : nullptr) Object::DestroyImmediate(go);
    view = nullptr;
  }
  // One frame as the app runs it: this frame's input first.
  void Frame() {
    Input::BeginFrame();
    engine_->Tick(kFrame);
  }
  void Run(float seconds) {
    // The small margin keeps rounding in the running sum from adding a frame: Run(3 * kFrame)
    // gives three frames, not four.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) Frame();
  }
  int Entry(int n) const { return GameSave::Data().unlockBuildings.at(n); }
  // Returns the grey amount set on the renderer, 1 for grey and 0 for full colour. A renderer
  // without the property gives -1, which matches neither, so a look that was not set fails the
  // check.
  float Gray(int n) const {
    auto* r = view->BuildingAt(n)->gameObject()->GetComponentInChildren<MeshRenderer>();
    const Vector4* v = r->propertyBlock().Find(Shader::PropertyToID("_GrayScaler"));
    return v ? v->x : -1.0f;
  }
  // Live objects of the scene whose name starts with `name`.
  static std::vector<GameObject*> Named(const char* name) {
    // Walks the active scene from its roots with a stack. rfind at position 0 is a prefix test, so
    // copies with a suffix after the name count too. Inactive objects and those being destroyed
    // are left out, so a finished light column drops out of Count either way.
    std::vector<GameObject*> out;
    std::vector<Transform*> todo = Engine::Get()->Roots(Engine::Get()->activeSceneHandle());
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      GameObject* go = t->gameObject();
      if (go->name().rfind(name, 0) == 0 && go->activeInHierarchy() && !go->isDestroying()) out.push_back(go);
      for (Transform* c : t->children()) todo.push_back(c);
    }
    return out;
  }
  static int Count(const char* name) { return static_cast<int>(Named(name).size()); }
  static int FireworksPlaying() {
    int n = 0;
    for (GameObject* go : Named("Fireworks"))
      if (auto* p = go->GetComponent<ParticleSystem>()) n += p->isPlaying();
    return n;
  }
  Vector2 ScreenPointOf(int n) const {
    const Vector3 p =
        view->rootCamera.get()->mCamera.get()->WorldToScreenPoint(view->BuildingAt(n)->position() + Vector3(0, 5, 0));
    return Vector2(p.x, p.y);
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  // TearDown resets engine_ while this member is alive; by member order alone the recorder would
  // go before the engine that was given its address.
  RecordingAnalytics analytics;
  BuildingViewManager* view = nullptr;
};

TEST_F(CollectModeTest, WithNothingNewNoRevealRunsAndNothingFliesOrSounds) {
  Open({3, 1, 0, 3}, 4);
  // Longer than the 2.7 s that the reveal of one building takes, so a building revealed by mistake
  // would be in colour by now.
  Run(3.0f);
  EXPECT_FALSE(view->isUnlocking);
  EXPECT_TRUE(view->unlockBuildCacheList.empty());
  EXPECT_EQ(Count("CollectLightColumn"), 0);
  EXPECT_EQ(FireworksPlaying(), 0);
  EXPECT_FALSE(AudioManager::Instance()->IsPlayingSE());
  EXPECT_FALSE(view->isFocusToBuilding);
  // Seen ones in colour, the rest grey; a building won in a match but not yet announced stays grey.
  EXPECT_EQ(Gray(0), 0.0f);
  EXPECT_EQ(Gray(1), 1.0f);
  EXPECT_EQ(Gray(2), 1.0f);
  EXPECT_EQ(Gray(3), 0.0f);
}

TEST_F(CollectModeTest, NewBuildingsAreRevealedHighestFirstAndTheCameraFliesToTheFirst) {
  std::vector<int> entries(20, 0);
  entries[4] = entries[9] = entries[17] = 2;
  Open(entries, 20);
  Frame();
  EXPECT_EQ(view->unlockBuildCacheList, (std::vector<int>{17, 9, 4}));
  EXPECT_EQ(Count("CollectLightColumn"), 3);
  view->UpdateBuildingState();  // asked again (the panel did, once): still one reveal
  Frame();
  EXPECT_EQ(Count("CollectLightColumn"), 3);

  std::vector<int> order;
  std::vector<int> last = GameSave::Data().unlockBuildings;
  // For three buildings the reveal lasts 0.5 + 3 * 1.2 + 1 = 5.1 s. Entries are compared with
  // those of the frame before, so a building joins order in the frame its entry turns to 3.
  for (float t = 0; t < BuildingViewManager::UnlockDuration(3) + 0.5f; t += kFrame) {
    Frame();
    for (int n : {4, 9, 17})
      if (last[n] != 3 && Entry(n) == 3) order.push_back(n);
    last = GameSave::Data().unlockBuildings;
  }
  EXPECT_EQ(order, (std::vector<int>{17, 9, 4}));
  EXPECT_EQ(view->viewTarget.get(), view->BuildingAt(17));
  EXPECT_TRUE(view->isFocusToBuilding);
  EXPECT_NEAR(Vector3::Distance(view->rootCamera.get()->transform()->position(), view->BuildingAt(17)->position()),
              0.0f, 0.01f);
  for (int n : {4, 9, 17}) EXPECT_EQ(Gray(n), 0.0f) << n;
  EXPECT_EQ(Count("CollectLightColumn"), 0) << "every column shrinks away";
  // Wipes the data in memory and reads it back, so the entries checked next must come from the
  // stored save.
  GameSave::Data() = GameSave::SaveData();
  GameSave::Load();
  for (int n : {4, 9, 17}) EXPECT_EQ(Entry(n), 3) << "saved once the reveal is over, before leaving: " << n;
}

TEST_F(CollectModeTest, TheRevealTakesHalfASecondThenOnePointTwoPerBuildingThenOne) {
  for (int k : {1, 3}) {
    std::vector<int> entries(6, 0);
    for (int n = 0; n < k; ++n) entries[n] = 2;
    Open(entries, 6);
    const float expected = BuildingViewManager::UnlockDuration(k);
    EXPECT_FLOAT_EQ(expected, 0.5f + 1.2f * k + 1.0f);
    // Stops two frames short of the end, then goes one frame past it, which pins the length
    // closely: 2.7 s for one building, 5.1 s for three.
    Run(expected - 2 * kFrame);
    EXPECT_TRUE(view->isUnlocking) << k;
    Run(3 * kFrame);
    EXPECT_FALSE(view->isUnlocking) << k;
    Leave();
    Frame();
  }
}

TEST_F(CollectModeTest, LeavingHalfWayThroughTheRevealCountsEveryNewBuildingAsSeenAndSaves) {
  std::vector<int> entries(20, 0);
  entries[4] = entries[9] = entries[17] = 2;
  Open(entries, 20);
  // The first building's slot runs from 0.5 s to 1.7 s, so 1.3 s lies inside it and the second
  // slot has not begun.
  Run(1.3f);  // 17 is revealed, 9 and 4 are not yet
  ASSERT_EQ(Entry(17), 3);
  ASSERT_EQ(Entry(9), 2);
  Leave();
  for (int n : {4, 9, 17}) EXPECT_EQ(Entry(n), 3) << n;
  GameSave::Data() = GameSave::SaveData();
  GameSave::Load();
  for (int n : {4, 9, 17}) EXPECT_EQ(Entry(n), 3) << "saved: " << n;
}

TEST_F(CollectModeTest, ASaveListLongerThanTheCityIsCutAndAShorterOneFilledWithLocked) {
  Open(std::vector<int>(9, 3), 5);
  // Checked without running a frame: the list is fitted to the city while the scene loads.
  EXPECT_EQ(GameSave::Data().unlockBuildings, std::vector<int>(5, 3));
  Leave();
  Open({2, 3}, 4);
  EXPECT_EQ(GameSave::Data().unlockBuildings, (std::vector<int>{2, 3, 0, 0}));
}

// Exactly half is enough: 2 of 4 counts, 1 of 4 does not. In the last case 3 of 4 are seen on
// entry and leaving turns the remaining 2 into a 3, so both reports come from a single visit.
TEST_F(CollectModeTest, HalfAndAllCollectedAreReportedOnceEver) {
  struct Case {
    std::vector<int> entries;
    int half, all;  // reports after leaving
  };
  const Case cases[] = {
      {{3, 0, 0, 0}, 0, 0},  // a quarter
      {{3, 3, 0, 0}, 1, 0},  // exactly half
      {{3, 3, 3, 2}, 1, 1},  // the last one is revealed in this visit (or counted on leaving)
  };
  for (const Case& c : cases) {
    analytics.reports.clear();
    // A new save also forgets which reports were made; without it the second case's half report
    // would silence the third's.
    GameSave::Data() = GameSave::SaveData();
    Open(c.entries, 4);
    Frame();
    Leave();
    EXPECT_EQ(analytics.Count("halfoccupy"), c.half);
    EXPECT_EQ(analytics.Count("alloccupy"), c.all);
    // A second visit with the same progress reports nothing again.
    analytics.reports.clear();
    Open(GameSave::Data().unlockBuildings, 4);
    Leave();
    EXPECT_TRUE(analytics.reports.empty());
  }
}

TEST_F(CollectModeTest, ATapFocusesTheBuildingUnderItButAFingerThatMovedDoesNot) {
  Open({3, 3, 3}, 3);
  Run(0.1f);
  const Vector2 at = ScreenPointOf(1);
  Input::InjectPointerDown(at);
  Frame();
  Input::InjectPointerMove(at + Vector2(1, 0));
  Input::InjectPointerUp(at + Vector2(1, 0));
  Frame();
  EXPECT_FALSE(view->isFocusToBuilding) << "moved a pixel: that was a drag";

  Input::InjectPointerDown(at);
  Frame();
  Input::InjectPointerUp(at);
  Frame();
  EXPECT_TRUE(view->isFocusToBuilding);
  EXPECT_EQ(view->viewTarget.get(), view->BuildingAt(1));

  view->ResumeCamera(false);
  Run(0.6f);
  EXPECT_FALSE(view->isFocusToBuilding);
  EXPECT_NEAR(view->rootCamera.get()->transform()->localPosition().magnitude(), 0.0f, 1e-3f);
}

TEST_F(CollectModeTest, ATouchThatBeganOnThePanelNeverFocusesTheBuildingBehindIt) {
  Open({3, 3, 3}, 3);
  GameObject* canvas = CreateUiObject("Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GameObject* panel = CreateUiObject("Panel", canvas->transform());
  auto* rect = panel->GetComponent<RectTransform>();
  // Anchors at 0 and 1 with no extra size stretch the panel over the whole canvas, so it covers
  // the building's screen point.
  rect->anchorMin = Vector2(0, 0);
  rect->anchorMax = Vector2(1, 1);
  rect->sizeDelta = Vector2(0, 0);
  panel->AddComponent<Image>()->raycastTarget = true;
  panel->SetActive(false);
  Run(0.1f);
  const Vector2 at = ScreenPointOf(1);
  // A tap on the city first, so that the last touch began exactly here.
  Input::InjectPointerDown(at);
  Input::InjectPointerUp(at);
  Frame();
  ASSERT_TRUE(view->isFocusToBuilding);
  view->ResumeCamera(true);
  Run(0.6f);
  ASSERT_FALSE(view->isFocusToBuilding);
  ASSERT_LT(Vector2::Distance(ScreenPointOf(1), at), 0.01f) << "back in the overview";
  panel->SetActive(true);
  Frame();

  Input::InjectPointerDown(at);  // on the panel, released on the panel
  Frame();
  Input::InjectPointerUp(at);
  Frame();
  EXPECT_FALSE(view->isFocusToBuilding);

  // The release lands on the open city at the same pixel where the earlier city tap began, so
  // comparing positions alone would take it for a tap. What must count is where this touch began.
  Input::InjectPointerDown(at);  // on the panel; the panel closes before the finger lifts
  Frame();
  panel->SetActive(false);
  Frame();
  Input::InjectPointerUp(at);
  Frame();
  EXPECT_FALSE(view->isFocusToBuilding);
}

TEST_F(CollectModeTest, ABuildingBetweenTheCameraAndTheFocusedOneIsSeeThroughUntilItIsNoLongerAsked) {
  Open({3, 3, 3}, 3);
  Frame();
  // Building 2 moves in front of building 1, seen from the focused camera 30 m up and 40 m back.
  view->BuildingAt(2)->set_position(Vector3(20, 0, -10));
  auto renderer = [this](int n) { return view->BuildingAt(n)->gameObject()->GetComponentInChildren<MeshRenderer>(); };
  const std::shared_ptr<Material> own = renderer(2)->sharedMaterial;
  // The line from the focused camera at (20, 30, -40) to building 1 at (20, 0, 0) is 7.5 m up at z
  // = -10, inside the 10 m box of building 2.
  view->FocusBuilding(view->BuildingAt(1), true);
  Frame();
  auto* inTheWay = view->BuildingAt(2)->gameObject()->GetComponent<CollectMode::Building>();
  EXPECT_TRUE(inTheWay->isAlpha);
  EXPECT_EQ(renderer(2)->sharedMaterial, view->fadeMaterial);
  EXPECT_FALSE(view->BuildingAt(0)->gameObject()->GetComponent<CollectMode::Building>()->isAlpha);
  EXPECT_FALSE(view->BuildingAt(1)->gameObject()->GetComponent<CollectMode::Building>()->isAlpha) << "the target";

  // A reveal elsewhere while it is see-through must not make the fade its own look.
  QorEvents::GlobalEvent::Dispatcher(QorEvents::GlobalEvents::OnUpdateCollectState);
  view->ResumeCamera(true);
  // 0.25 s is still inside the hold; the further 0.1 s below makes 0.35 s, which is past it.
  Run(0.25f);
  EXPECT_TRUE(inTheWay->isAlpha) << "held for 0.3 s after the last request";
  Run(0.1f);
  EXPECT_FALSE(inTheWay->isAlpha);
  EXPECT_EQ(renderer(2)->sharedMaterial, own);
}

TEST_F(CollectModeTest, DragsTurnTheRigByAFifthOfADegreePerPixelAtMostFifteenPerFrame) {
  Open({}, 1);
  CameraSurround* rig = view->rootCamera.get();
  struct Case {
    Vector2 drag;
    float yaw, pitch;  // target angles after one frame, from (0, 0)
  };
  const Case cases[] = {
      {{200, 0}, 15.0f, 0.0f},    // not 40
      {{50, 0}, 10.0f, 0.0f},     //
      {{-200, 0}, -15.0f, 0.0f},  //
      {{0, -20}, 0.0f, 4.0f},     // dragging down tilts up
      {{0, -200}, 0.0f, 7.3f},    // clamped to limitTop
      {{0, 200}, 0.0f, 0.0f},     // clamped to limitBottom
  };
  for (const Case& c : cases) {
    // Drag adds to the target angles, so they go back to zero for each case. At 0.2 degrees per
    // pixel 50 px give 10, while 200 px would give 40 and are held at 15. Pitch takes the opposite
    // sign of the vertical drag and is clamped to 0..7.3.
    rig->SetCameraState(Vector3::zero, 1.0f);
    rig->Drag(c.drag);
    EXPECT_NEAR(rig->targetEulerAngles.y, c.yaw, 1e-4f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(rig->targetEulerAngles.x, c.pitch, 1e-4f) << c.drag.x << "," << c.drag.y;
  }
  // 175 + 10 = 185, which wraps to 185 - 360 = -175.
  rig->SetCameraState(Vector3(0, 175, 0), 1.0f);
  rig->Drag({50, 0});
  EXPECT_NEAR(rig->targetEulerAngles.y, -175.0f, 1e-4f) << "yaw wraps into -180..180";

  // The same through the pointer: 200 px in one frame.
  rig->SetCameraState(Vector3::zero, 1.0f);
  // The press takes a frame of its own, so that the move in the next one is measured from it.
  Input::InjectPointerDown({100, 500});
  Frame();
  Input::InjectPointerMove({300, 500});
  Frame();
  EXPECT_NEAR(rig->targetEulerAngles.y, 15.0f, 1e-4f);
}

// The wheel changes the zoom by 14 per second and notch: 1 + 14 * 0.05 = 1.7, and 10 notches run
// into the top limit of 2. A pinch multiplies it by the old distance over the new one: 2 * 100 /
// 400 = 0.5. A smaller value is a closer view.
TEST_F(CollectModeTest, ZoomFollowsWheelAndPinchWithinZeroToTwo) {
  Open({}, 1);
  CameraSurround* rig = view->rootCamera.get();
  rig->Scroll(1.0f, 0.05f);
  EXPECT_NEAR(rig->cameraScaler, 1.7f, 1e-5f);
  rig->Scroll(10.0f, 0.05f);
  EXPECT_EQ(rig->cameraScaler, 2.0f);
  rig->Pinch(100.0f, 400.0f);  // spread: in
  EXPECT_NEAR(rig->cameraScaler, 0.5f, 1e-5f);
  rig->Scroll(-10.0f, 0.05f);
  EXPECT_EQ(rig->cameraScaler, 0.0f);
  // Gives the field of view time to follow the zoom down before its lower bound is checked.
  Run(2.0f);
  EXPECT_GE(rig->mCamera.get()->fieldOfView, 1.0f) << "a zero zoom never makes a degenerate view";

  // The same through the device: two fingers spreading from 100 to 200 px apart, then the wheel.
  rig->SetCameraState(Vector3::zero, 1.0f);
  Input::InjectTouch(1, TouchPhase::Began, {200, 400});
  Input::InjectTouch(2, TouchPhase::Began, {300, 400});
  Frame();
  // Both fingers move 50 px outward, so their midpoint stays put and the distance doubles, halving
  // the zoom from 1 to 0.5.
  Input::InjectTouch(1, TouchPhase::Moved, {150, 400});
  Input::InjectTouch(2, TouchPhase::Moved, {350, 400});
  Frame();
  EXPECT_NEAR(rig->cameraScaler, 0.5f, 1e-4f);
  EXPECT_NEAR(rig->targetEulerAngles.y, 0.0f, 1e-4f) << "a pinch does not turn the city";
  Input::InjectTouch(1, TouchPhase::Ended, {150, 400});
  Input::InjectTouch(2, TouchPhase::Ended, {350, 400});
  Frame();
  Input::InjectScroll({0, 1});
  Frame();
  EXPECT_NEAR(rig->cameraScaler, 0.5f + 14.0f * kFrame, 1e-4f);
}

}  // namespace
