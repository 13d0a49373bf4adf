/*
 * Checks what Instantiate does with a hierarchy: references into the copied tree must point at the
 * copy's own objects, while those leading outside stay as they were. Further tests cover inactive
 * children, placement under a parent and the scene's list of roots. Each test creates its engine
 * first, because the objects are created in it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Carries one reference of each kind that needs remapping, plus plain values. `awakes` is not
// listed in Visit, yet the first test expects it to be copied as well.
struct Holder : Behaviour {
  Ref<GameObject> inside;
  Ref<Transform> insideTransform;
  Ref<GameObject> outside;
  std::vector<Ref<Holder>> peers;
  float speed = 1;
  int awakes = 0;
  void Awake() override { ++awakes; }
  template <class V>
  void Visit(V& v) {
    v("inside", inside);
    v("insideTransform", insideTransform);
    v("outside", outside);
    v("peers", peers);
    v("speed", speed);
  }
};
ENGINE_TEST_COMPONENT(Holder);

TEST(InstantiateTest, CopiesTheHierarchyAndRemapsReferencesInsideIt) {
  Engine e;
  auto* elsewhere = GameObject::Create("elsewhere");
  auto* root = GameObject::Create("root");
  auto* gun = GameObject::Create("Gun", root->transform());
  auto* tip = GameObject::Create("ShootPoint", gun->transform());
  auto* h = root->AddComponent<Holder>();
  auto* h2 = gun->AddComponent<Holder>();
  h->inside = tip;
  h->insideTransform = gun->transform();
  h->outside = elsewhere;
  // One peer sits on a child and the other is the holder itself, so the list covers a forward
  // reference and a self-reference.
  h->peers = {h2, h};
  h->speed = 7;
  tip->layer = 5;
  tip->tag = "Npc";

  auto* copy = Instantiate(root);
  ASSERT_NE(copy, root);
  auto* ch = copy->GetComponent<Holder>();
  Transform* copyTip = copy->transform()->Find("Gun/ShootPoint");
  ASSERT_NE(copyTip, nullptr);
  EXPECT_EQ(ch->inside.get(), copyTip->gameObject());
  EXPECT_EQ(ch->insideTransform.get(), copy->transform()->Find("Gun"));
  EXPECT_EQ(ch->outside.get(), elsewhere);  // outside the copy: unchanged
  EXPECT_EQ(ch->peers[0].get(), copy->transform()->Find("Gun")->gameObject()->GetComponent<Holder>());
  EXPECT_EQ(ch->peers[1].get(), ch);
  EXPECT_EQ(ch->speed, 7);
  // The original woke once, so the copy starts from 1 and reaches 2.
  EXPECT_EQ(ch->awakes, h->awakes + 1);  // copied with the component, then woken once
  EXPECT_EQ(copyTip->gameObject()->layer, 5);
  EXPECT_EQ(copyTip->gameObject()->tag, "Npc");
  EXPECT_EQ(h->inside.get(), tip);  // the original is untouched
}

TEST(InstantiateTest, KeepsInactiveChildrenInactiveAndPlacesUnderAParent) {
  Engine e;
  auto* root = GameObject::Create("root");
  auto* off = GameObject::Create("off", root->transform());
  // Switched off before the component is added, so the original never wakes and its counter stays
  // 0 for the copy to inherit.
  off->SetActive(false);
  off->AddComponent<Holder>();
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_position({10, 0, 0});
  root->transform()->set_localPosition({1, 0, 0});
  auto* copy = Instantiate(root, parent->transform());
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  // The local position is kept under the new parent: 10 + 1 = 11.
  EXPECT_NEAR(copy->transform()->position().x, 11, 1e-5);
  auto* copyOff = copy->transform()->Find("off")->gameObject();
  EXPECT_FALSE(copyOff->activeSelf());
  EXPECT_EQ(copyOff->GetComponent<Holder>()->awakes, 0);
}

// A copy made without a parent is one root of the live scene, whatever it was copied from, so that
// every scene reset destroys it exactly once.
TEST(InstantiateTest, ParentlessCopiesAreOneRootEachAndSurviveSceneResets) {
  Engine e;
  auto* live = GameObject::Create("live");
  GameObject::Create("child", live->transform())->AddComponent<Holder>();
  for (int reset = 0; reset < 3; ++reset) {
    auto* fromLive = Instantiate(live);
    auto* fromCopy = Instantiate(fromLive);
    auto roots = e.Roots(e.activeSceneHandle());
    // A count of 0 would mean that the copy is missing from the scene's roots, and 2 that it was
    // registered twice.
    for (GameObject* copy : {fromLive, fromCopy})
      EXPECT_EQ(std::count(roots.begin(), roots.end(), copy->transform()), 1) << copy->name();
    e.ResetScene();
    EXPECT_EQ(e.objectCount(), 0u);
    // The reset destroyed the old object, so the next round needs a new one to copy from.
    live = GameObject::Create("live");
    GameObject::Create("child", live->transform())->AddComponent<Holder>();
  }
}

}  // namespace
