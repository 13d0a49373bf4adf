#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/kit/UIImageFlyTo.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// A fly-to widget near the bottom of the canvas and a target up and to the right of it.
struct Burst {
  explicit Burst(UiWorld& w) : world(w) {
    GameObject* widget = w.Ui("Fly");
    widget->GetComponent<RectTransform>()->anchoredPosition = Vector2(-200.0f, -300.0f);
    GameObject* goal = w.Ui("Goal");
    goal->GetComponent<RectTransform>()->anchoredPosition = Vector2(250.0f, 500.0f);
    target = goal->transform();
    fly = widget->AddComponent<UIImageFlyTo>();
    fly->target = target;
    fly->onImageArrived = [this] { ++arrived; };
  }
  std::vector<Image*> Images() const {
    std::vector<Image*> out;
    for (Transform* child : fly->transform()->children()) out.push_back(child->gameObject()->GetComponent<Image>());
    return out;
  }
  int ActiveImages() const {
    const auto images = Images();
    return static_cast<int>(
        std::count_if(images.begin(), images.end(), [](Image* i) { return i->gameObject()->activeSelf(); }));
  }
  static Vector3 WorldOf(Transform* t) {
    t->gameObject()->GetComponent<RectTransform>()->SyncTransforms();
    return t->position();
  }
  UiWorld& world;
  Transform* target = nullptr;
  UIImageFlyTo* fly = nullptr;
  int arrived = 0;
};

TEST(UIImageFlyToTest, ImagesLeaveOneByOneRestOnTheRingSpreadEvenlyAndAllReachTheTarget) {
  UiWorld world;
  Burst b(world);
  b.fly->waitDuration = 0.3f;  // long enough for all four to rest on the ring together
  b.fly->Emit(4);
  EXPECT_EQ(b.fly->flyingCount(), 4);
  EXPECT_EQ(b.ActiveImages(), 0);  // nothing shows before its turn
  world.Run(0.07f);
  EXPECT_EQ(b.ActiveImages(), 2);  // the first at once, the second 0.05 s later
  // All have popped (the last left at 0.15 s, popping 0.3 s); the first rests until 0.6 s.
  world.Run(0.45f);
  std::vector<float> angles;
  for (Image* image : b.Images()) {
    const Vector2 p = image->GetComponent<RectTransform>()->anchoredPosition;
    const float radius = p.magnitude();
    EXPECT_GE(radius, 80.0f - 1e-3f);
    EXPECT_LE(radius, 100.0f + 1e-3f);
    EXPECT_NEAR(image->transform()->localScale().x, 1.0f, 1e-4f);
    angles.push_back(std::atan2(p.y, p.x) * 180.0f / 3.14159265f);
  }
  std::sort(angles.begin(), angles.end());
  ASSERT_EQ(angles.size(), 4u);
  for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 90.0f, 0.01f);
  EXPECT_EQ(b.arrived, 0);

  world.Run(0.8f);  // the last flight ends at 0.15 + 0.3 + 0.3 + 0.5 = 1.25 s
  EXPECT_EQ(b.arrived, 4);
  EXPECT_EQ(b.fly->flyingCount(), 0);
  EXPECT_EQ(b.fly->pooledCount(), 4);
  EXPECT_EQ(b.ActiveImages(), 0);
  const Vector3 goal = Burst::WorldOf(b.target);
  for (Image* image : b.Images()) {
    const Vector3 at = Burst::WorldOf(image->transform());
    EXPECT_NEAR(at.x, goal.x, 0.01f);
    EXPECT_NEAR(at.y, goal.y, 0.01f);
  }
}

TEST(UIImageFlyToTest, TheNextBurstReusesThePoolAndOnlyGrowsItForMore) {
  UiWorld world;
  Burst b(world);
  b.fly->Emit(3);
  world.Run(1.5f);
  ASSERT_EQ(b.fly->pooledCount(), 3);
  b.fly->Emit(2);
  EXPECT_EQ(b.fly->transform()->childCount(), 3);  // no new image made
  EXPECT_EQ(b.fly->pooledCount(), 1);
  b.fly->Emit(4);  // two in flight, one idle: three more are made
  EXPECT_EQ(b.fly->transform()->childCount(), 6);
  EXPECT_EQ(b.fly->flyingCount(), 6);
  world.Run(1.5f);
  EXPECT_EQ(b.arrived, 9);
  EXPECT_EQ(b.fly->pooledCount(), 6);
}

TEST(UIImageFlyToTest, PicturesFlyToTheGivenTargetOverTheGivenTimeAndMissingOnesAreSkipped) {
  UiWorld world;
  Burst b(world);
  GameObject* button = world.Ui("Button");
  button->GetComponent<RectTransform>()->anchoredPosition = Vector2(300.0f, -600.0f);
  auto picture = std::make_shared<Texture2D>(64, 32);
  b.fly->Emit(std::vector<std::shared_ptr<Texture2D>>{picture, nullptr, picture}, button->transform(), 0.8f);
  EXPECT_EQ(b.fly->flyingCount(), 2);
  ASSERT_EQ(b.Images().size(), 2u);
  EXPECT_EQ(b.Images()[0]->sprite->texture, picture);
  world.Run(1.28f);  // the first arrives at 0.3 + 0.15 + 0.8 = 1.25 s, the second 0.05 s later
  EXPECT_EQ(b.arrived, 1);
  world.Run(0.05f);
  EXPECT_EQ(b.arrived, 2);
  const Vector3 goal = Burst::WorldOf(button->transform());
  const Vector3 at = Burst::WorldOf(b.Images()[1]->transform());
  EXPECT_NEAR(at.x, goal.x, 0.01f);
  EXPECT_NEAR(at.y, goal.y, 0.01f);
}

TEST(UIImageFlyToTest, NothingIsSentWithoutATargetOrAPositiveCount) {
  UiWorld world;
  Burst b(world);
  b.fly->Emit(0);
  b.fly->Emit(-3);
  b.fly->target = Ref<Transform>();
  b.fly->Emit(5);
  EXPECT_EQ(b.fly->flyingCount(), 0);
  EXPECT_EQ(b.fly->transform()->childCount(), 0);
}

}  // namespace
