/*
 * Runs a CameraManager inside a ControlWorld and checks how it answers crowd size, a moving
 * target, global events, number keys, buildings in the way and window shape. The fixture loads
 * three step positions, creates the leader of team 0 and passes one frame, so a test body starts
 * with the camera already on that leader. Tests that zoom go through Grow, then read the chosen
 * step index and position, which change at once while the camera itself glides after them. The
 * framing test needs no world, because it only calls the static FieldOfViewFor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GlobalEvents.h"
#include "game/world/ISeeThrough.h"
#include "tests/game/core/ControlWorld.h"

using namespace engine;
using controltest::ControlWorld;

// Records the camera's see-through requests.
class FadeProbe : public Behaviour, public ISeeThrough {
 public:
  // The count tells "never asked" from "asked", and the material shows what the last request
  // carried.
  void SetFade(const std::shared_ptr<Material>& material) override {
    ++requests;
    last = material;
  }
  int requests = 0;
  std::shared_ptr<Material> last;
};
ENGINE_TEST_COMPONENT(FadeProbe);

namespace {

// The steps share one direction from the rig, at about 58, 87 and 117 units. Step index i stands
// at kSteps[i - 1]; index 0 is the opening view, which is not in this list.
const Vector3 kSteps[] = {{30, 50, 0}, {45, 75, 0}, {60, 100, 0}};

class CameraManagerTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so tests can use leader and the
  // camera's target without checking them again.
  void SetUp() override {
    world.camera->cameraPosArr.assign(std::begin(kSteps), std::end(kSteps));
    leader = world.Leader<void>(0, 10, Vector3::zero);
    world.Frame();  // the player's leader takes the camera as it starts
    ASSERT_EQ(world.camera->target.get(), leader->transform());
  }
  // The crowd becomes `amount`, then a few frames pass (one zoom step at most per frame).
  void Grow(int amount) {
    leader->amount = amount;
    // Going from the opening view to the last step takes three zoom steps, so four frames are
    // enough for any jump.
    for (int i = 0; i < 4; ++i) world.Frame();
  }
  ControlWorld world;
  PlayerAgent* leader = nullptr;
};

TEST_F(CameraManagerTest, CreatingTheCameraTurnsTheRigAndSwitchesTheRingRulesOn) {
  EXPECT_TRUE(GameManager::WEED_OUT_MODE);
  EXPECT_NEAR(world.camera->MoveDirection.y, -1.0f, 1e-5f);
  EXPECT_EQ(CameraManager::Instance(), world.camera);
  ASSERT_NE(world.camera->curCamera(), nullptr);
  EXPECT_EQ(world.camera->curCamera()->depthTextureMode, DepthTextureMode::Depth);
}

TEST_F(CameraManagerTest, CameraStepsBackWhenTheCrowdPassesEachStep) {
  struct Case {
    int amount;
    int index;
    Vector3 position;
  };
  const Vector3 start = ControlWorld::kCameraLocal;
  // Exactly at a step size nothing changes; one more member steps back.
  const Case cases[] = {{50, 0, start},      {51, 1, kSteps[0]},  {200, 1, kSteps[0]},
                        {201, 2, kSteps[1]}, {401, 3, kSteps[2]}, {5000, 3, kSteps[2]}};
  // The order matters: all cases share one world and the view never steps in, so sizes must rise.
  // 51 moves to index 1, 200 stays there and 201 moves to 2; 5000 shows that the index stops at
  // the last step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Grow(c.amount);
    EXPECT_EQ(world.camera->curCameraPosIndex, c.index);
    EXPECT_EQ(world.camera->curCameraPosition, c.position);
    // The last step gives 3 / 4 = 0.75, so the ratio stays below 1 here.
    EXPECT_FLOAT_EQ(world.camera->GetCameraUIScaleRatio(), c.index / 4.0f);
  }
  EXPECT_FLOAT_EQ(world.camera->cameraScale, 1.0f);
}

TEST_F(CameraManagerTest, CameraGlidesToTheStepAndNeverStepsInAgain) {
  Grow(60);
  EXPECT_FLOAT_EQ(world.camera->GetCameraUIScaleRatio(), 0.25f);
  Camera* cam = world.camera->curCamera();
  // Measured after Grow's four frames, so this is the distance still left, and the three seconds
  // below must cover over 80 percent of it.
  const float before = Vector3::Distance(cam->transform()->localPosition(), kSteps[0]);
  world.Run(3.0f);
  EXPECT_LT(Vector3::Distance(cam->transform()->localPosition(), kSteps[0]), before * 0.2f);

  // Eight frames pass at 450, more than the two steps from index 1 to 3 need, and the index must
  // not run past 3.
  Grow(450);
  Grow(450);
  EXPECT_EQ(world.camera->curCameraPosIndex, 3);
  Grow(3);  // the crowd is taken away: the view stays where it was
  EXPECT_EQ(world.camera->curCameraPosIndex, 3);
  EXPECT_EQ(world.camera->curCameraPosition, kSteps[2]);
}

TEST_F(CameraManagerTest, RigFollowsTheTargetAndStopsSteppingOnceTheMatchEnds) {
  leader->transform()->set_position({100, 0, 0});
  world.Run(2.0f);
  EXPECT_GT(world.camera->transform()->position().x, 95.0f);
  // The rig only has to come near the leader because it glides, but the position it aims for must
  // match exactly.
  EXPECT_EQ(world.camera->targetPos, Vector3(100, 0, 0));
  // A crowd of 300 is past the limits of 50 and 200, so an index still at 0 shows that GameEnd
  // holds the steps back.
  world.level->GameEnd = true;
  Grow(300);
  EXPECT_EQ(world.camera->curCameraPosIndex, 0);
}

TEST_F(CameraManagerTest, SkinShopMovesTheCameraAndClosingReturnsToTheCurrentStep) {
  using QorEvents::GlobalEvent;
  using QorEvents::GlobalEvents;
  const Vector3 start = world.camera->curCameraPosition;
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, true);
  EXPECT_EQ(world.camera->curCameraPosition, world.camera->previewSkinPos);
  world.camera->curCameraPosition = {1, 2, 3};  // a second opening must not move it again
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, true);
  EXPECT_EQ(world.camera->curCameraPosition, Vector3(1, 2, 3));
  // Before any step the camera goes back to the opening view, not out to the first step.
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, false);
  EXPECT_EQ(world.camera->curCameraPosition, start);

  // 250 passes 50 and 200, which gives index 2, so closing the shop must restore kSteps[1].
  Grow(250);  // two steps
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, true);
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, false);
  EXPECT_EQ(world.camera->curCameraPosition, kSteps[1]);
}

TEST_F(CameraManagerTest, NumberKeysPutTheCameraOnThatTeamsLeader) {
  PlayerAgent* enemy = world.Leader<void>(3, 5, {40, 0, 0});
  Input::InjectKey(KeyCode::Alpha3, true);
  world.Frame();
  Input::InjectKey(KeyCode::Alpha3, false);
  EXPECT_EQ(world.camera->target.get(), enemy->transform());
  Input::InjectKey(KeyCode::Alpha7, true);  // no team 7: the target stays
  world.Frame();
  Input::InjectKey(KeyCode::Alpha7, false);
  EXPECT_EQ(world.camera->target.get(), enemy->transform());
  Input::InjectKey(KeyCode::Alpha0, true);
  world.Frame();
  EXPECT_EQ(world.camera->target.get(), leader->transform());
}

TEST_F(CameraManagerTest, BuildingsBetweenCameraAndLeaderAreAskedToFade) {
  auto building = [](const char* name, Vector3 at) {
    auto* go = GameObject::Create(name);
    go->layer = Layers::NameToLayer("Building");
    go->transform()->set_position(at);
    go->AddComponent<BoxCollider>()->set_size({6, 10, 6});
    return go->AddComponent<FadeProbe>();
  };
  world.Run(1.0f);  // the rig settles on the leader; the camera stands north of it
  const Vector3 cam = world.camera->curCamera()->transform()->position();
  // The building halfway is 6 deep. With cam.z at 10 it would span z 2 to 8, so this bound keeps
  // it clear of both the leader at the origin and the camera.
  ASSERT_GT(cam.z, 10.0f);
  FadeProbe* between = building("Between", {0, 0, cam.z * 0.5f});
  FadeProbe* aside = building("Aside", {40, 0, cam.z * 0.5f});
  FadeProbe* behind = building("Behind", {0, 0, -20});
  world.Frame();
  world.Frame();
  // Two frames have passed and a request may repeat, so only the lower bound is checked.
  EXPECT_GT(between->requests, 0);
  EXPECT_EQ(between->last, world.camera->fadeMaterial);
  EXPECT_EQ(aside->requests, 0);
  EXPECT_EQ(behind->requests, 0);
}

}  // namespace

namespace {

// Every window shape keeps at least the ground a 9:16 portrait screen shows: its height and its
// width, the tighter of the two deciding the field of view.
TEST(CameraFraming, EveryWindowShapeKeepsThePortraitFramingsWidthAndHeight) {
  struct Case {
    int width, height;
    bool widthDecides;
  };
  const float portrait = 50.0f;
  // The tangent of half the vertical angle is half the visible height at distance 1; times the
  // aspect it is half the width. At 1080x2400 the aspect is 0.45 against 0.5625, so the height
  // must grow by 1.25 and the angle goes from 50 to about 60.5 degrees.
  const float portraitHalfH = std::tan(portrait * 0.5f * Mathf::Deg2Rad);
  const float portraitHalfW = portraitHalfH * CameraManager::kPortraitAspect;
  for (const Case& c : {Case{540, 960, false}, Case{1280, 720, false}, Case{1080, 2400, true}, Case{600, 1600, true},
                        Case{2560, 1080, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    const float fov = CameraManager::FieldOfViewFor(aspect, portrait);
    const float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad), halfW = halfH * aspect;
    EXPECT_GE(halfH, portraitHalfH * 0.9999f) << "the portrait height is kept";
    EXPECT_GE(halfW, portraitHalfW * 0.9999f) << "the portrait width is kept";
    // No wider than needed: the deciding side fits exactly.
    EXPECT_NEAR(c.widthDecides ? halfW : halfH, c.widthDecides ? portraitHalfW : portraitHalfH, 1e-4f);
  }
}

}  // namespace

namespace {

TEST_F(CameraManagerTest, HazeStepsBackWithTheCameraAndComesBackWhenTheRigGoes) {
  // The fog distances are global, so they are read before the camera moves and compared again
  // after the rig is gone.
  const float start = RenderSettings::fogStartDistance, end = RenderSettings::fogEndDistance;
  Grow(401);
  for (int i = 0; i < 60 * 20; ++i) world.Frame();  // twenty seconds: the camera has glided there
  const Camera* cam = world.camera->curCamera();
  const float back = cam->transform()->localPosition().magnitude() - ControlWorld::kCameraLocal.magnitude();
  // Without this bound a camera that never moved would give back = 0 and pass the fog checks
  // below.
  ASSERT_GT(back, 30.0f) << "stepped back";
  EXPECT_NEAR(RenderSettings::fogStartDistance, start + back, 1e-3f);
  EXPECT_NEAR(RenderSettings::fogEndDistance, end + back, 1e-3f);
  // DestroyImmediate takes effect before the next line. The exact comparison then demands the
  // original values, without the rounding that adding and subtracting the shift could leave.
  Object::DestroyImmediate(world.camera->gameObject());
  EXPECT_EQ(RenderSettings::fogStartDistance, start);
  EXPECT_EQ(RenderSettings::fogEndDistance, end);
}

}  // namespace
