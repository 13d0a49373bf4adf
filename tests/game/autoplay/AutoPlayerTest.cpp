#include <gtest/gtest.h>

#include "game/autoplay/AutoPlayer.h"
#include "game/core/UserInput.h"
#include "game/world/Car.h"
#include "game/world/WeedRingManager.h"
#include "tests/game/core/ControlWorld.h"
#include "tests/game/core/MatchWorld.h"

using namespace engine;
using controltest::ControlWorld;

namespace {

TEST(AutoPlayerDragTest, DragsTurnBackIntoTheWantedHeadingThroughTheInput) {
  for (const Vector3& move : {Vector3(1, 0, 0), Vector3(0, -1, 0)}) {
    for (float heading = -180.0f; heading < 180.0f; heading += 22.5f) {
      SCOPED_TRACE(testing::Message() << "move " << move.y << " heading " << heading);
      const Vector3 want = UserInput::HeadingOf(heading);
      const Vector2 drag = AutoPlayer::DragFor(want, move, 60.0f);
      EXPECT_NEAR(std::sqrt(drag.sqrMagnitude()), 60.0f, 1e-3f);
      const Vector3 got = UserInput::HeadingOf(UserInput::DragAngle(drag, move));
      EXPECT_GT(Vector3::Dot(got, want), 0.9999f);
    }
  }
}

class AutoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    me = world.Leader<UserInput>(0, 5, Vector3::zero);
    world.registry->playerLeader = me;
    input = me->GetComponent<UserInput>();
    bot = GameObject::Create("Bot")->AddComponent<AutoPlayer>();
    world.level->GameReady = true;
  }
  ControlWorld world;
  PlayerAgent* me = nullptr;
  UserInput* input = nullptr;
  AutoPlayer* bot = nullptr;
};

TEST_F(AutoPlayerTest, PressesDragsTowardsPreyAndReleasesThroughThePointer) {
  NpcAgent* prey = world.Pedestrian({-20, 0, 20});
  int downs = 0, ups = 0, heldFrames = 0;
  for (int f = 0; f < 200; ++f) {
    world.Frame();
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
    heldFrames += Input::GetMouseButton(0);
  }
  EXPECT_GE(downs, 2);  // 6 s of strokes of 2 s each
  EXPECT_GE(ups, 2);
  EXPECT_GT(heldFrames, 150);
  EXPECT_TRUE(world.level->UserReady);
  const Vector3 want = (prey->transform()->position() - me->transform()->position()).normalized();
  EXPECT_GT(Vector3::Dot(input->Velocity(), want), 0.99f);
}

TEST_F(AutoPlayerTest, RunsFromABiggerCrowdRatherThanHuntPastIt) {
  world.Pedestrian({20, 0, 0});
  world.Leader<void>(3, 40, {10, 0, 0});
  world.Run(1.0f);
  EXPECT_LT(input->Velocity().x, -0.5f);
}

TEST_F(AutoPlayerTest, HeadsIntoTheSafeCircleWhenOutsideTheRing) {
  GameManager::WEED_OUT_MODE = true;
  auto* ring = GameObject::Create("Ring")->AddComponent<WeedRingManager>();
  ring->timeConfigIndex = 1;
  ring->dangerState = DangerState::Danger;
  ring->curDamagePoint = {0, 0, -200};
  ring->curDamageDiameter = 100.0f;
  ring->curSafePoint = {0, 0, -210};
  world.Pedestrian({0, 0, 15});  // tempting, but out of the ring
  world.Run(1.0f);
  EXPECT_LT(input->Velocity().z, -0.99f);
}

TEST_F(AutoPlayerTest, LetsGoWhenTheMatchStops) {
  world.Pedestrian({20, 0, 0});
  world.Run(0.5f);
  ASSERT_TRUE(Input::GetMouseButton(0));
  world.level->GameReady = false;
  world.Frame();
  world.Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace

namespace {

// The bot's crowd stands off the road; a car comes down the road toward the next crossing. Only
// by running out to meet it, through the pointer, does the crowd get at the car.
TEST(AutoPlayerCarTest, RunsOutToMeetACarComingDownTheRoadAndBreaksIt) {
  matchtest::MatchWorld world(matchtest::MatchWorld::Grid(3));  // crossings 0, 1, 2 along z = 0
  world.engine.Tick(Time::fixedDeltaTime);
  world.level->GameReady = true;
  PlayerAgent* me = world.registry->playerLeader.get();  // placed by the match manager
  ASSERT_NE(me, nullptr);
  me->transform()->set_position({60, 0, 20});
  world.registry->CreateFollowersToLeader(me, 40, false, false);
  GameObject::Create("Bot")->AddComponent<AutoPlayer>();
  Car* car = world.registry->CreateCar({12, 0, 0}, Vector3::right);
  car->carModel()->set_forward(Vector3::right);
  car->curSelectPoint = 2;
  Ref<Car> alive(car);
  bool broken = false;
  float closest = 1e9f;
  for (int frame = 0; frame < 6 * 60 && alive && !broken; ++frame) {
    Input::BeginFrame();
    world.engine.Tick(1.0f / 60.0f);
    if (!alive) break;
    broken = car->isBroken;
    closest = std::min(closest, Vector3::Distance(me->transform()->position(), car->transform()->position()));
  }
  EXPECT_TRUE(broken) << "the leader came within " << closest << " m of the car";
  EXPECT_LT(me->transform()->position().z, 10.0f) << "the leader never went to the road";
}

}  // namespace

namespace {

// The bot outlives the scene between matches; a car it gave up on belongs to the match it gave
// up in. In the next match the same car (here kept across the swap) is run at again.
TEST(AutoPlayerCarTest, ACarLetGoInOneMatchIsFairGameInTheNext) {
  matchtest::MatchWorld world(matchtest::MatchWorld::Grid(3));
  world.engine.Tick(Time::fixedDeltaTime);
  world.level->GameReady = true;
  PlayerAgent* me = world.registry->playerLeader.get();
  ASSERT_NE(me, nullptr);
  me->transform()->set_position({60, 0, 20});
  world.registry->CreateFollowersToLeader(me, 40, false, false);
  auto* bot = GameObject::Create("Bot")->AddComponent<AutoPlayer>();
  Car* car = world.registry->CreateCar({12, 0, 0}, Vector3::right);
  car->carModel()->set_forward(Vector3::right);
  car->curSelectPoint = 2;
  bot->Update();  // the bot takes note of the match it plays in
  auto towardCar = [&](const Vector3& d) {
    Vector3 to = car->transform()->position() - me->transform()->position();
    to.y = 0.0f;
    return Vector3::Dot(d, to.normalized()) > 0.5f;
  };
  ASSERT_TRUE(towardCar(bot->ChooseDirection(*me))) << "the car is worth running at";
  // Chased for longer than the bot gives a car, without ever getting there: let go.
  bool lettingGo = false;
  for (int i = 0; i < 100 && !lettingGo; ++i) lettingGo = !towardCar(bot->ChooseDirection(*me));
  ASSERT_TRUE(lettingGo);
  EXPECT_FALSE(towardCar(bot->ChooseDirection(*me))) << "within the match the car stays let go";

  GameObject::Create("NextMatch")->AddComponent<LevelManager>();
  bot->Update();
  EXPECT_TRUE(towardCar(bot->ChooseDirection(*me))) << "a new match, a fresh chance at the car";
}

}  // namespace
