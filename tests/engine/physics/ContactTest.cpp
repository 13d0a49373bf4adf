#include <algorithm>

#include "PhysicsTestSupport.h"

namespace engine::test {

ENGINE_TEST_COMPONENT(HookRecorder);

namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A static trigger zone 2 m wide at the origin and a walker 3 m west of it.
  void SetUp() override {
    zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, "Area", true);
    zoneLog = zone->AddComponent<HookRecorder>();
    walker = Ball("Walker", {-3, 0, 0});
    walkerLog = walker->AddComponent<HookRecorder>();
  }
  GameObject* zone = nullptr;
  GameObject* walker = nullptr;
  HookRecorder* zoneLog = nullptr;
  HookRecorder* walkerLog = nullptr;
};

TEST_F(ContactTest, WalkingThroughATriggerEntersAndExitsOnceOnBothSides) {
  auto* rb = walker->GetComponent<Rigidbody>();
  for (int i = 0; i < 80; ++i) {
    rb->set_velocity({5, 0, 0});
    Steps(1);
  }
  ASSERT_GT(walker->transform()->position().x, 2.0f);
  EXPECT_EQ(zoneLog->Count("TE:Walker"), 1);
  EXPECT_EQ(zoneLog->Count("TX:Walker"), 1);
  EXPECT_EQ(walkerLog->Count("TE:Zone"), 1);
  EXPECT_EQ(walkerLog->Count("TX:Zone"), 1);
  // About (2 + 0.7) m / 5 m/s = 27 steps inside.
  EXPECT_NEAR(zoneLog->Count("TS:Walker"), 27, 2);
  EXPECT_EQ(zoneLog->events.front(), "TE:Walker");
  EXPECT_EQ(zoneLog->events.back(), "TX:Walker");
  EXPECT_EQ(walkerLog->Count("CE:Zone"), 0) << "a trigger never reports as a collision";
}

// Hears enters and exits only: stays are not its business.
class EntryCounter : public Behaviour {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerExit(Collider*) override { ++exits; }
};
ENGINE_TEST_COMPONENT(EntryCounter);

// Stays go only where a stay hook listens, including a body's object whose collider sits on a
// child; sides without one still get their enter and exit.
TEST_F(ContactTest, StaysReachStayHooksOnTheBodyOfAChildColliderAndEntriesReachEveryone) {
  Object::DestroyImmediate(walker);
  auto* counter = zone->AddComponent<EntryCounter>();
  Object::DestroyImmediate(zoneLog);
  auto* body = GameObject::Create("Body");
  body->transform()->set_position({-3, 0, 0});
  auto* bodyLog = body->AddComponent<HookRecorder>();
  auto* rb = body->AddComponent<Rigidbody>();
  rb->set_freezeRotation(true);
  auto* shape = GameObject::Create("Shape");
  shape->transform()->SetParent(body->transform(), false);
  shape->AddComponent<SphereCollider>()->set_radius(0.35f);
  auto* plain = Ball("Plain", {-3, 0, 1});
  auto* plainCounter = plain->AddComponent<EntryCounter>();
  auto* plainBody = plain->GetComponent<Rigidbody>();
  for (int i = 0; i < 80; ++i) {
    rb->set_velocity({5, 0, 0});
    plainBody->set_velocity({5, 0, 0});
    Steps(1);
  }
  ASSERT_GT(body->transform()->position().x, 2.0f);
  EXPECT_NEAR(bodyLog->Count("TS:Zone"), 27, 2);
  EXPECT_EQ(bodyLog->Count("TE:Zone"), 1);
  EXPECT_EQ(bodyLog->Count("TX:Zone"), 1);
  EXPECT_EQ(counter->enters, 2);
  EXPECT_EQ(counter->exits, 2);
  EXPECT_EQ(plainCounter->enters, 1);
  EXPECT_EQ(plainCounter->exits, 1);
}

TEST_F(ContactTest, DisablingAColliderExitsOnceAndEnablingEntersAgain) {
  walker->transform()->set_position({0, 0, 0});
  Steps(2);
  ASSERT_EQ(zoneLog->Count("TE:Walker"), 1);
  auto* ball = walker->GetComponent<SphereCollider>();
  ball->set_enabled(false);
  EXPECT_EQ(zoneLog->Count("TX:Walker"), 1) << "exit arrives as the collider leaves";
  EXPECT_EQ(walkerLog->Count("TX:Zone"), 1) << "the walker's other components are still active";
  Steps(3);
  EXPECT_EQ(zoneLog->Count("TX:Walker"), 1);
  EXPECT_EQ(zoneLog->Count("TE:Walker"), 1);
  ball->set_enabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->Count("TE:Walker"), 2);
}

TEST_F(ContactTest, DestroyingOrDeactivatingAnObjectEndsItsContactsOnce) {
  auto* second = Ball("Second", {0.5f, 0, 0});
  walker->transform()->set_position({0, 0, 0});
  Steps(2);
  ASSERT_EQ(zoneLog->Count("TE:Walker"), 1);
  ASSERT_EQ(zoneLog->Count("TE:Second"), 1);
  Object::Destroy(walker);
  second->SetActive(false);
  EXPECT_EQ(zoneLog->Count("TX:Second"), 1);
  Steps(1);  // the deferred destroy happens at the end of this frame
  EXPECT_EQ(zoneLog->Count("TX:Walker"), 1);
  Steps(3);
  EXPECT_EQ(zoneLog->Count("TX:Walker"), 1);
  EXPECT_EQ(zoneLog->Count("TX:Second"), 1);
  EXPECT_EQ(world->colliderCount(), 1u);
}

// Destroys whatever enters, right away.
class Shredder : public Behaviour {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider* other) override {
    ++entered;
    Object::DestroyImmediate(other->gameObject());
  }
};
ENGINE_TEST_COMPONENT(Shredder);

TEST_F(ContactTest, DestroyingObjectsInsideHooksIsSafe) {
  auto* shredder = zone->AddComponent<Shredder>();
  Ball("A", {0.3f, 0, 0});
  Ball("B", {-0.3f, 0, 0.3f});
  walker->transform()->set_position({0, 0, -0.3f});
  Ref<HookRecorder> walkerRef = walkerLog;
  Steps(3);
  EXPECT_EQ(shredder->entered, 3);
  EXPECT_EQ(walkerRef.get(), nullptr);
  // Every enter the zone saw is matched by one exit.
  for (const char* n : {"Walker", "A", "B"}) {
    EXPECT_EQ(zoneLog->Count(std::string("TE:") + n), 1) << n;
    EXPECT_EQ(zoneLog->Count(std::string("TX:") + n), 1) << n;
  }
  EXPECT_EQ(world->bodyCount(), 0u);
}

// On the first exit it hears, disables the collider of the other object that was inside; on the
// next, notes whether a query still finds the collider that left.
class Dropper : public Behaviour {
 public:
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  std::vector<std::string> exits;
  bool stillFound = false;
  void OnTriggerExit(Collider* other) override {
    exits.push_back(other->gameObject()->name());
    if (exits.size() == 1) {
      GameObject* rest = other->gameObject() == a ? b : a;
      rest->GetComponent<SphereCollider>()->set_enabled(false);
    } else {
      Collider* found[4];
      const int n = Physics::OverlapSphereNonAlloc(other->transform()->position(), 0.5f, found, 4);
      for (int i = 0; i < n; ++i) stillFound = stillFound || found[i] == other;
    }
  }
};
ENGINE_TEST_COMPONENT(Dropper);

TEST_F(ContactTest, ARemovalDuringDispatchDeliversItsWaitingExitOnceTheColliderIsGone) {
  auto* dropper = zone->AddComponent<Dropper>();
  dropper->a = walker;
  dropper->b = Ball("Second", {0.5f, 0, 0});
  walker->transform()->set_position({0, 0, 0});
  Steps(2);
  // Both leave in the same step: both exits wait for the dispatch; the first one's hook removes
  // the other collider, whose exit then comes with the removal.
  walker->transform()->set_position({30, 0, 0});
  dropper->b->transform()->set_position({-30, 0, 0});
  Steps(1);
  ASSERT_EQ(dropper->exits.size(), 2u);
  EXPECT_NE(dropper->exits[0], dropper->exits[1]);
  EXPECT_FALSE(dropper->stillFound) << "the exit hook sees the world after the removal";
  Steps(2);
  EXPECT_EQ(dropper->exits.size(), 2u) << "one exit each";
}

TEST_F(ContactTest, CollisionHooksReachBothObjects) {
  auto* wall = Box("Wall", {3, 0, 0}, {1, 3, 6}, "Wall");
  auto* wallLog = wall->AddComponent<HookRecorder>();
  auto* other = Ball("Other", {-1, 0, 0});
  auto* otherLog = other->AddComponent<HookRecorder>();
  walker->transform()->set_position({0, 0, 2});  // away from the zone
  auto* rb = walker->GetComponent<Rigidbody>();
  auto* orb = other->GetComponent<Rigidbody>();
  for (int i = 0; i < 40; ++i) {
    rb->set_velocity({4, 0, 0});
    orb->set_velocity({-4, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(wallLog->Count("CE:Walker"), 1);
  EXPECT_EQ(walkerLog->Count("CE:Wall"), 1);
  EXPECT_LT(walker->transform()->position().x, 2.5f - 0.35f + 0.02f);
  for (int i = 0; i < 20; ++i) {
    rb->set_velocity({-4, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(wallLog->Count("CX:Walker"), 1);
  EXPECT_EQ(walkerLog->Count("CX:Wall"), 1);
  EXPECT_EQ(otherLog->Count("CE:Walker"), 0);
  EXPECT_EQ(walkerLog->Count("CE:Other"), 0);
}

// (Crowd layers make no hooks: their members keep their contacts out of Box2D.)
TEST_F(ContactTest, ALayerChangeTakesEffectOnTheNextStep) {
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("UI"), Layers::NameToLayer("Player")))
      << "from config/layers.json";
  const int npc = Layers::NameToLayer("Npc"), wallLayer = Layers::NameToLayer("Wall");
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(npc, wallLayer));
  Physics::IgnoreLayerCollision(npc, wallLayer);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(wallLayer, npc));

  auto* wall = Box("Wall", {0, 0, 5}, {6, 3, 0.5f}, "Wall");
  auto* wallLog = wall->AddComponent<HookRecorder>();
  auto* pusher = Ball("Pusher", {0, 0, 3}, 0.35f, "Police");
  auto* rb = pusher->GetComponent<Rigidbody>();
  for (int i = 0; i < 30; ++i) {
    rb->set_velocity({0, 0, 3});
    Steps(1);
  }
  ASSERT_EQ(wallLog->Count("CE:Pusher"), 1);
  EXPECT_LT(pusher->transform()->position().z, 5.0f);
  pusher->layer = npc;
  rb->set_velocity({0, 0, 3});
  Steps(1);
  EXPECT_EQ(wallLog->Count("CX:Pusher"), 1);
  for (int i = 0; i < 30; ++i) {
    rb->set_velocity({0, 0, 3});
    Steps(1);
  }
  EXPECT_GT(pusher->transform()->position().z, 6.0f) << "walks through the wall";
  // And back: a query sees the layer at once.
  Collider* out[2];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(pusher->transform()->position(), 0.1f, out, 2, LayerMask::GetMask({"Npc"})),
            1);
}

// Box2D reuses freed proxy ids last-freed-first, and contacts begin in proxy order: after a scene
// reload the same scene must still report its contacts as it did in a new world.
TEST_F(ContactTest, AReloadedSceneReportsItsContactsInTheOrderOfItsFirstLoad) {
  auto build = [&] {
    engine.ResetScene();  // the fixture's zone and walker too
    GameObject* area = Box("Area", {20, 0, 0}, {4, 2, 4}, "Area", true);
    auto* log = area->AddComponent<HookRecorder>();
    for (int i = 0; i < 6; ++i) Ball("Ball" + std::to_string(i), {18.5f + 0.6f * static_cast<float>(i), 0, 0});
    Steps(1);
    return log->events;
  };
  const std::vector<std::string> first = build();
  ASSERT_EQ(std::count_if(first.begin(), first.end(), [](const std::string& e) { return e.starts_with("TE:"); }), 6);
  engine.ResetScene();
  for (int i = 0; i < 13; ++i) Ball("Filler" + std::to_string(i), {-40.0f + 3.0f * static_cast<float>(i), 0, 30});
  Steps(1);
  EXPECT_EQ(build(), first);
}

}  // namespace
}  // namespace engine::test
