/*
 * Checks the mapping between world, viewport and screen points, the rays cast from screen points,
 * and which camera counts as the main one. Every test runs on a fixture that owns a fresh engine
 * and puts the screen back to 540 by 960 pixels, so a test that resizes the screen doesn't affect
 * the next. Two of the tests repeat their checks for perspective and orthographic cameras,
 * destroying each camera before the next is made.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Compares per axis, so a failure names the component that is off; `tol` is absolute.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The game's view: high above the street, tilted down, looking north.
Camera* MakeGameCamera(bool ortho) {
  auto* go = GameObject::Create("Cam");
  go->transform()->set_position(Vector3(3, 20, -15));
  go->transform()->set_eulerAngles(Vector3(50, 10, 0));
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = ortho;
  cam->orthographicSize = 12;
  return cam;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    RegisterRenderComponents();
  }
  Engine engine;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenToWorldRoundTrips) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeGameCamera(ortho);
    const Vector3 points[] = {{0, 0, 0}, {5, 1, 10}, {-8, 0, 4}, {3, 20, 30}, {20, -2, 60}};
    for (const Vector3& p : points) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      // The tolerance grows with the distance from the camera, since float error does too: 0.002
      // at a depth of 1, about 0.061 at 60.
      ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f * (1 + s.z));
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f * (1 + s.z));
    }
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenPointsUseBottomLeftPixelsAndForwardDistance) {
  auto* go = GameObject::Create("Cam");
  go->transform()->set_position(Vector3(0, 0, -10));
  auto* cam = go->AddComponent<Camera>();
  // Straight ahead lands in the middle of the screen at its distance.
  ExpectNear(cam->WorldToScreenPoint(Vector3(0, 0, 0)), Vector3(270, 480, 10), 1e-3f);
  // Up and right in the world are up and right on the screen.
  const Vector3 ur = cam->WorldToScreenPoint(Vector3(1, 1, 0));
  EXPECT_GT(ur.x, 270);
  EXPECT_GT(ur.y, 480);
  // Behind the camera: negative z.
  EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -20)).z, 0.0f);
  EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(2, 3, -15)).z, -5.0f, 1e-4f);
  // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
  const float half = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
  // With half the view angle at 30 degrees, `half` is about 5.77 at distance 10, and that point
  // must land on the top row, 960.
  EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, half, 0)).y, 960.0f, 1e-2f);
  EXPECT_NEAR(cam->pixelWidth(), 540, 0);
  EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
}

TEST_F(CameraTest, ViewportRectAndScreenSizeShapeThePixels) {
  auto* cam = MakeGameCamera(false);
  cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
  const Rect px = cam->pixelRect();
  // The rect is in fractions of the screen: 0.5 * 540 = 270 and 0.5 * 960 = 480. The centre is
  // then 270 + 135 = 405 across and 240 up.
  EXPECT_FLOAT_EQ(px.x, 270);
  EXPECT_FLOAT_EQ(px.width, 270);
  EXPECT_FLOAT_EQ(px.height, 480);
  const Vector3 centre = cam->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(centre.x, 405);
  EXPECT_FLOAT_EQ(centre.y, 240);
  Screen::SetSize(1080, 1920);
  // The pixel size follows the screen without touching the camera: 0.5 * 1080 = 540.
  EXPECT_EQ(cam->pixelWidth(), 540);
  Screen::SetSize(0, 0);  // a minimised window must not produce NaNs
  EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint(Vector3(1, 2, 3)).x));
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePointSeenThere) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeGameCamera(ortho);
    const Vector3 target(4, 0, 12);
    const Vector3 s = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(s);
    // The ray starts on the near plane and reaches the target.
    EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
    // Projecting onto the ray gives the distance to its closest point to the target, which equals
    // the target only if the ray passes through it.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 2e-3f);
    if (ortho) ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f);
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), b);
  // A disabled camera drops out even though it carries the tag.
  b->set_enabled(false);
  EXPECT_EQ(Camera::main(), a);
  Object::DestroyImmediate(a->gameObject());
  // Only `b` is left and it is still disabled, so there is no main camera.
  EXPECT_EQ(Camera::main(), nullptr);
}
