/*
 * Checks which renderers count as visible to a camera as cubes, camera settings and screen size
 * change. The fixture gives a test its own engine with the visibility module, one camera that is
 * never moved, and a helper that places unit cubes. Visibility is worked out during a tick, so the
 * tests change something, tick once and then read isVisible(). Positions are chosen so that a
 * cube's faces fall just inside or just outside the view at its depth.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Visibility.h"

using namespace engine;

namespace {

class VisibilityTest : public ::testing::Test {
 protected:
  // The portrait size is set again for every test because one of them switches the screen to
  // landscape.
  void SetUp() override {
    Screen::SetSize(540, 960);
    Visibility::Install(engine);
    auto* go = GameObject::Create("Cam");
    cam = go->AddComponent<Camera>();
    cam->farClipPlane = 100;
  }
  MeshRenderer* Cube(const Vector3& at) {
    auto* go = GameObject::Create("Cube");
    go->transform()->set_position(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = unitCube;
    r->sharedMaterial = Material::CreateLit();
    return r;
  }
  Engine engine;
  Camera* cam = nullptr;
  std::shared_ptr<Mesh> unitCube = MeshBuilder::Box(Vector3::one);
};

}  // namespace

TEST_F(VisibilityTest, BoxesAtTheFrustumEdges) {
  // At distance 20 the view reaches 20 * tan(30°) = 11.547 up and 11.547 * 540/960 = 6.495 right.
  const float halfH = 20.0f * std::tan(30.0f * Mathf::Deg2Rad), halfW = halfH * 540.0f / 960.0f;
  // The margins allow for the cube's half size of 0.5 and for the view widening with depth. At the
  // cube's back face, z = 20.5, the right edge lies 0.162 beyond halfW. An offset of 0.75 puts the
  // left face 0.25 beyond halfW, so it is outside, while 0.6 would still touch the view. At the
  // far plane of 100, a centre of 100.4 starts at 99.9 and 101 starts at 100.5.
  struct Case {
    const char* what;
    Vector3 at;
    bool visible;
  } cases[] = {
      {"centre", {0, 0, 20}, true},
      {"straddling the right edge", {halfW + 0.4f, 0, 20}, true},
      {"just past the right edge", {halfW + 0.75f, 0, 20}, false},
      {"straddling the top edge", {0, halfH + 0.4f, 20}, true},
      {"just above the top edge", {0, halfH + 0.9f, 20}, false},
      {"behind the camera", {0, 0, -5}, false},
      {"straddling the near plane", {0, 0, 0.5f}, true},
      {"beyond the far plane", {0, 0, 101}, false},
      {"straddling the far plane", {0, 0, 100.4f}, true},
  };
  std::vector<std::pair<const Case*, MeshRenderer*>> made;
  for (const Case& c : cases) made.push_back({&c, Cube(c.at)});
  engine.Tick(0.02f);
  for (auto& [c, r] : made) EXPECT_EQ(r->isVisible(), c->visible) << c->what;
}

TEST_F(VisibilityTest, FollowsTheScreenSizeMovesAndSwitches) {
  auto* r = Cube(Vector3(7.5f, 0, 20));  // inside a landscape view, outside a portrait one
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
  Screen::SetSize(960, 540);
  engine.Tick(0.02f);
  EXPECT_TRUE(r->isVisible());
  // From here on the previous switch is restored before the next is thrown, so a hidden cube has
  // one possible cause.
  r->gameObject()->layer = 5;
  cam->cullingMask = ~(1u << 5);
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible()) << "layers the camera does not draw are not visible";
  cam->cullingMask = ~0u;
  r->set_enabled(false);
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
  r->set_enabled(true);
  cam->set_enabled(false);
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible()) << "no camera, nothing is on screen";
}

TEST_F(VisibilityTest, UsesRotatedAndScaledWorldBounds) {
  auto* r = Cube(Vector3(0, 0, 20));
  r->transform()->set_position(Vector3(10, 0, 20));  // off to the right
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
  // The half width grows to 4.5, so the box starts at x = 5.5, inside the 6.495 edge. Turned by 90
  // degrees it starts at 9.5 again, beyond the edge even at its far end, where z is 24.5.
  r->transform()->set_localScale(Vector3(9, 1, 1));  // now reaches back into view
  engine.Tick(0.02f);
  EXPECT_TRUE(r->isVisible());
  r->transform()->set_localEulerAngles(Vector3(0, 90, 0));  // long side along z: out again
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityTest, ModelUnderAMovingAgentFollowsItsAgentAndItsOwnChanges) {
  // The world box is kept between frames; every change above or on the model must still reach it.
  auto* crowd = GameObject::Create("Crowd");
  auto* agent = GameObject::Create("Agent", crowd->transform());
  auto* model = GameObject::Create("Model", agent->transform());
  auto* r = model->AddComponent<MeshRenderer>();
  r->mesh = unitCube;
  r->sharedMaterial = Material::CreateLit();
  model->transform()->set_localScale(Vector3::one * 1.3f);  // characters are drawn a little larger
  agent->transform()->set_position(Vector3(0, 0, 20));
  engine.Tick(0.02f);
  EXPECT_TRUE(r->isVisible());
  const Bounds before = r->bounds();
  EXPECT_FLOAT_EQ(before.extents.x, 0.65f);
  agent->transform()->set_position(Vector3(10, 0, 20));
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible()) << "the agent walked off to the right";
  crowd->transform()->set_position(Vector3(-10, 0, 0));
  engine.Tick(0.02f);
  EXPECT_TRUE(r->isVisible()) << "the crowd node brought it back";
  EXPECT_FLOAT_EQ(r->bounds().center.x, before.center.x);
  model->transform()->set_localPosition(Vector3(10, 0, 0));
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible()) << "the model itself moved off";
  model->transform()->set_localPosition(Vector3::zero);
  // Back out of view before the mesh is swapped, so the new mesh alone must bring it in: 40 wide
  // times the 1.3 scale gives a half width of 26, reaching from x = -6 to 46.
  agent->transform()->set_position(Vector3(20, 0, 20));
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible());
  r->mesh = MeshBuilder::Box(Vector3(40, 1, 1));  // nothing moves; a wider mesh
  engine.Tick(0.02f);
  const Bounds wide = r->bounds();
  EXPECT_FLOAT_EQ(wide.extents.x, 26.0f);
  EXPECT_TRUE(r->isVisible()) << "its far end reaches into view";
  model->transform()->set_localEulerAngles(Vector3(0, 90, 0));
  engine.Tick(0.02f);
  EXPECT_FALSE(r->isVisible()) << "turned, the long side runs along z, out of view";
}
