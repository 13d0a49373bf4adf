/*
 * Steers a leader's UserInput with injected pointer events and checks the heading, the moving flag
 * and the ready flag that result. Each test gets a fresh ControlWorld with the match marked ready,
 * and injected events take effect when the next frame runs. The heading depends on the camera's
 * world angle, so the tests that expect a certain direction set that angle before dragging.
 */
#include <gtest/gtest.h>

#include "game/core/UserInput.h"
#include "tests/game/core/ControlWorld.h"

using namespace engine;
using controltest::ControlWorld;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class UserInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    leader = world.Leader<UserInput>(0, 1, Vector3::zero);
    input = leader->GetComponent<UserInput>();
    // Touches are ignored while this is false, so without it the drags would set no heading.
    world.level->GameReady = true;
  }
  // Presses at `from`, drags to `from` + `d` over the next frame.
  void Drag(Vector2 from, Vector2 d) {
    Input::InjectPointerDown(from);
    // The press gets a frame of its own, so the move that follows is measured from `from`.
    world.Frame();
    Input::InjectPointerMove(from + d);
    world.Frame();
  }
  void Release() {
    Input::InjectPointerUp(Input::mousePosition);
    world.Frame();
  }

  ControlWorld world;
  PlayerAgent* leader = nullptr;
  UserInput* input = nullptr;
};

TEST_F(UserInputTest, DragDirectionMapsToHeadingThroughTheCameraDragDirection) {
  // The angle runs clockwise from the camera's drag direction to the drag, and the velocity is
  // (sin, 0, cos) of it. At 270 that direction points down, so a drag to the right lies a quarter
  // turn counter-clockwise: -90, which gives -x.
  struct Case {
    float worldAngle;
    Vector2 drag;
    float angle;
    Vector3 velocity;
  };
  // Angle 0 makes the camera's drag direction (1, 0, 0); the game uses 270, (0, -1, 0).
  const Case cases[] = {
      {0.0f, {40, 0}, 0.0f, {0, 0, 1}},    {0.0f, {0, 40}, -90.0f, {-1, 0, 0}},   {0.0f, {0, -40}, 90.0f, {1, 0, 0}},
      {270.0f, {0, -40}, 0.0f, {0, 0, 1}}, {270.0f, {40, 0}, -90.0f, {-1, 0, 0}}, {270.0f, {0, 40}, 180.0f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.worldAngle << " drag " << c.drag.x << "," << c.drag.y);
    world.camera->SetWorldAngle(c.worldAngle);
    Drag({200, 300}, c.drag);
    // A drag straight back may come out as 180 or -180, so the sign is checked for the other cases
    // alone.
    EXPECT_NEAR(std::abs(input->Angle()), std::abs(c.angle), 1e-3f);
    if (std::abs(c.angle) < 179.0f) {
      EXPECT_NEAR(input->Angle(), c.angle, 1e-3f);
    }
    ExpectNear(input->Velocity(), c.velocity);
    Release();
  }
}

TEST_F(UserInputTest, WorldAngleTurnsTheRigAndBothDirections) {
  world.camera->SetWorldAngle(270.0f);
  ExpectNear(world.camera->WorldDirection, {-1, 0, -1});
  ExpectNear(world.camera->MoveDirection, {0, -1, 0});
  EXPECT_NEAR(world.camera->transform()->localEulerAngles().y, 270.0f, 1e-3f);
  world.camera->SetWorldAngle(0.0f);
  ExpectNear(world.camera->WorldDirection, {-1, 0, 1});
  ExpectNear(world.camera->MoveDirection, {1, 0, 0});
}

TEST_F(UserInputTest, DragsShorterThanTenPixelsKeepTheHeading) {
  world.camera->SetWorldAngle(0.0f);
  Drag({100, 100}, {40, 0});
  ExpectNear(input->Velocity(), {0, 0, 1});
  Release();
  Drag({100, 100}, {0, 9});  // 9 px up: too short
  ExpectNear(input->Velocity(), {0, 0, 1});
  // This frame moves 1 px, yet the heading turns: the distance counts from the press point, and
  // exactly 10 is enough.
  Input::InjectPointerMove({100, 110});  // 10 px up from the press point
  world.Frame();
  ExpectNear(input->Velocity(), {-1, 0, 0});
}

TEST_F(UserInputTest, ReleaseKeepsTheHeadingAndResetCtrlClearsIt) {
  world.camera->SetWorldAngle(0.0f);
  Drag({100, 100}, {40, 0});
  EXPECT_TRUE(input->IsMoving());
  Release();
  EXPECT_FALSE(input->IsMoving());
  ExpectNear(input->Velocity(), {0, 0, 1});
  EXPECT_EQ(input->_startTouchPos, Vector2::zero);
  input->ResetCtrl();
  ExpectNear(input->Velocity(), Vector3::zero);
}

TEST_F(UserInputTest, FirstTouchStartsThePlayerAndATapLeavesTheLeaderStanding) {
  EXPECT_FALSE(world.level->UserReady);
  Input::InjectPointerDown({50, 50});
  Input::InjectPointerUp({50, 50});
  world.Frame();
  EXPECT_TRUE(world.level->UserReady);
  ExpectNear(input->Velocity(), Vector3::zero);
  EXPECT_FALSE(input->IsMoving());
}

TEST_F(UserInputTest, TouchesBeforeTheMatchIsReadyAreIgnoredIncludingTheRelease) {
  world.camera->SetWorldAngle(0.0f);
  Drag({100, 100}, {40, 0});  // the finger is down while the match is still ready
  world.level->GameReady = false;
  Release();
  EXPECT_TRUE(input->IsMoving());  // the release was not seen
  Input::InjectPointerDown({100, 100});
  world.Frame();
  Input::InjectPointerMove({100, 160});
  world.Frame();
  // At world angle 0 this upward drag would otherwise have turned the heading to -x.
  ExpectNear(input->Velocity(), {0, 0, 1});
}

}  // namespace
