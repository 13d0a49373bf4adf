#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/devtools/windows/DebugView.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

// A camera at the origin looking along +z onto a 540x960 screen.
class DebugViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    cam = GameObject::Create("Cam")->AddComponent<Camera>();
  }
  Engine engine;
  Camera* cam = nullptr;
  Vector2 a, b;
};

TEST_F(DebugViewTest, ProjectsIntoTopLeftUnitsOfTheWindow) {
  ASSERT_TRUE(DebugView::Project(*cam, Vector3(0, 0, 10), Vector3(0, 1, 10), 960, Vector2(1, 1), a, b));
  EXPECT_NEAR(a.x, 270, 1e-3);
  EXPECT_NEAR(a.y, 480, 1e-3);
  EXPECT_NEAR(b.x, 270, 1e-3);
  EXPECT_LT(b.y, a.y) << "up in the world is up on the screen, which is smaller y for ImGui";

  ASSERT_TRUE(DebugView::Project(*cam, Vector3(0, 0, 10), Vector3(0, 1, 10), 960, Vector2(2, 2), a, b));
  EXPECT_NEAR(a.x, 135, 1e-3) << "a high-density framebuffer has two pixels per window unit";
  EXPECT_NEAR(a.y, 240, 1e-3);
}

TEST_F(DebugViewTest, CutsSegmentsAtTheNearPlane) {
  EXPECT_FALSE(DebugView::Project(*cam, Vector3(0, 0, -5), Vector3(1, 0, -1), 960, Vector2(1, 1), a, b))
      << "wholly behind the camera";
  // From behind the camera to in front of it, right of centre: the cut end stays on the right.
  // Projected uncut, the end behind would land mirrored on the left.
  ASSERT_TRUE(DebugView::Project(*cam, Vector3(1, 0, -5), Vector3(1, 0, 5), 960, Vector2(1, 1), a, b));
  EXPECT_GT(b.x, 270);
  EXPECT_GT(a.x, b.x) << "the near end is the one further out";
  Vector2 c, d;
  ASSERT_TRUE(DebugView::Project(*cam, Vector3(1, 0, cam->nearClipPlane), Vector3(1, 0, 5), 960, Vector2(1, 1), c, d));
  EXPECT_NEAR(a.x, c.x, 1e-2) << "cut exactly at the near plane";
}
