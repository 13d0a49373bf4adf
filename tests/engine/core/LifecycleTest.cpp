/*
 * Pins down the order in which the engine calls component hooks, and how destruction, scene
 * resets, messages and fixed steps behave. Recorder components write each hook to a shared
 * journal; a test changes objects or ticks the engine, then takes the journal and compares it with
 * the exact lines expected. Taking it also empties it, so each comparison covers only what
 * happened since the last one. The fixed-step tests count calls instead and use engines of their
 * own.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Components are created by the engine and cannot be handed the fixture's log, so they reach it
// through this pointer. It is null outside a test, and Note then writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal, prefixed with its object's name.
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPing() { Note("OnPing"); }
  void OnHit(int amount) { Note("OnHit" + std::to_string(amount)); }

 private:
  void Note(const std::string& hook) {
    if (journal) journal->push_back(gameObject()->name() + ":" + hook);
  }
};
// Hooks are overrides, but message handlers are found by name, so they are listed here for
// SendMessage to reach.
ENGINE_TEST_COMPONENT(Recorder, OnPing, OnHit);

// Only Update: the engine must not call anything else on it.
class UpdateOnly : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
ENGINE_TEST_COMPONENT(UpdateOnly);

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // Members are destroyed in reverse order, so the log goes before the engine. Clearing the
  // pointer keeps hooks that run during the engine's destruction from writing to a dead vector.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  Engine engine;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CreateRunsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
  // A frame of 0.02 s is exactly one fixed step, so FixedUpdate appears once, between Start and
  // Update.
  engine.Tick(0.02f);
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivateAndReactivateDeliverDisableAndEnableWithoutSecondAwakeOrStart) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  engine.Tick(0.01f);
  Take();
  go->SetActive(false);
  // The second 0.01 s completes a fixed step while the object is inactive. That is why the frame
  // after reactivation shows no FixedUpdate.
  engine.Tick(0.01f);
  EXPECT_EQ(Take(), (Lines{"a:OnDisable"}));
  go->SetActive(true);
  engine.Tick(0.01f);
  EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchyInOrder) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent->transform());
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());  // inactive parent: nothing wakes
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, AwakeRunsForADisabledBehaviourButOnEnableWaits) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // Disabled before the object is activated, which separates the two hooks: Awake depends on the
  // object alone, OnEnable on the component's switch too.
  r->set_enabled(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"a:Awake"}));
  r->set_enabled(true);
  EXPECT_EQ(Take(), (Lines{"a:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndDisablesBeforeDestroying) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  engine.Tick(0.01f);
  Take();
  Ref<GameObject> ref = child;
  Object::Destroy(parent);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // The frame in which the objects die still runs in full. It also completes a fixed step, 0.01 +
  // 0.01 s, hence the FixedUpdate lines. Both objects are disabled before either gets OnDestroy.
  engine.Tick(0.01f);
  EXPECT_EQ(Take(), (Lines{"p:FixedUpdate", "c:FixedUpdate", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate",
                           "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
  EXPECT_FALSE(ref);
  engine.Tick(0.01f);
  EXPECT_TRUE(Take().empty());
}

// Components waiting for their first Start: destroyed ones never start, switched off and on again
// they start once, in the order they first woke.
TEST_F(LifecycleTest, StartRunsOnceInWakingOrderAndNeverForTheDestroyed) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c");
  for (auto* go : {a, b, c}) go->AddComponent<Recorder>();
  a->SetActive(false);
  a->SetActive(true);
  // Here the whole object is destroyed; further down `d` loses only its component. Neither may
  // leave an entry in the queue for Start.
  Object::DestroyImmediate(b);
  auto* d = GameObject::Create("d");
  d->AddComponent<Recorder>();
  Object::DestroyImmediate(d->GetComponent<Recorder>());
  Take();
  // A frame of zero length still runs Start and Update but gives no fixed step.
  engine.Tick(0.0f);
  EXPECT_EQ(Take(), (Lines{"a:Start", "c:Start", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsInGameTime) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref = go;
  Object::Destroy(go, 0.1f);
  // Four ticks make 0.08 s, short of the 0.1 s delay. The fifth reaches it within rounding, and
  // the object only has to be gone after the sixth.
  for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
  EXPECT_TRUE(ref);
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneReloadDestroysTheSceneButKeepsDontDestroyOnLoadObjects) {
  auto* kept = GameObject::Create("kept");
  kept->AddComponent<Recorder>();
  Object::DontDestroyOnLoad(kept);
  auto* gone = GameObject::Create("gone");
  gone->AddComponent<Recorder>();
  Take();
  Ref<GameObject> keptRef = kept, goneRef = gone;
  engine.ResetScene();
  EXPECT_EQ(Take(), (Lines{"gone:OnDisable", "gone:OnDestroy"}));
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateAreNotInTheUpdateList) {
  auto* go = GameObject::Create("a");
  auto* u = go->AddComponent<UpdateOnly>();
  go->AddComponent<Recorder>();
  engine.Tick(0.01f);
  EXPECT_EQ(u->updates, 1);
  // One entry for each of the two components that override Update; the empty object created next
  // must add none.
  EXPECT_EQ(engine.updateCount(), 2u);
  GameObject::Create("empty");
  EXPECT_EQ(engine.updateCount(), 2u);
}

TEST_F(LifecycleTest, NamedMessagesReachEveryHandlerOnTheObject) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  go->AddComponent<Recorder>();
  go->AddComponent<UpdateOnly>();  // no handler: nothing happens
  Take();
  go->SendMessage("OnPing");
  // The argument ends up in the journal line, so OnHit3 shows that the value 3 arrived and not
  // just the call.
  go->SendMessage("OnHit", 3);
  go->SendMessage("OnNobodyHandles");
  EXPECT_EQ(Take(), (Lines{"a:OnPing", "a:OnPing", "a:OnHit3", "a:OnHit3"}));
}

TEST_F(LifecycleTest, RefsResolveToNullOnceDestroyedAndNeverToANewObject) {
  auto* a = GameObject::Create("a");
  auto* comp = a->AddComponent<UpdateOnly>();
  Ref<GameObject> goRef = a;
  Ref<UpdateOnly> compRef = comp;
  int id = a->GetInstanceID();
  Object::DestroyImmediate(a);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(compRef.get(), nullptr);
  auto* b = GameObject::Create("b");  // may reuse the slot
  EXPECT_EQ(goRef.get(), nullptr);
  // Even if the storage is reused, the new object needs another id, or an old reference could
  // match it.
  EXPECT_NE(b->GetInstanceID(), id);
}

struct Fixed : Behaviour {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
ENGINE_TEST_COMPONENT(Fixed);

TEST(FixedStepTest, StepCountsFollowTheFrameTimes) {
  struct Case {
    float dt;
    int frames;
    int expectedSteps;
  };
  // The expected steps are the total time over 0.02 s: 60 frames of 1/60 s give 50, and 10 frames
  // of 0.01 s give 5. Time left over must carry to the next frame: at 0.05 s a frame holds two and
  // a half steps, yet four frames have to give 10.
  for (Case c : {Case{1.0f / 60, 60, 50}, Case{0.02f, 10, 10}, Case{0.05f, 4, 10}, Case{0.01f, 10, 5},
                 Case{1.0f / 30, 30, 50}}) {
    Engine e;
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    for (int i = 0; i < c.frames; ++i) e.Tick(c.dt);
    EXPECT_EQ(f->steps, c.expectedSteps) << "dt " << c.dt;
  }
}

TEST(FixedStepTest, ALongFrameIsCappedAndTimeScaleSlowsGameTime) {
  Engine e;
  auto* f = GameObject::Create("f")->AddComponent<Fixed>();
  e.Tick(5.0f);  // capped to maximumDeltaTime
  // Without the cap, 5 s would need 250 steps; 16 steps cover only 0.32 s.
  EXPECT_EQ(f->steps, 16);
  Time::timeScale = 0.5f;
  double before = Time::time;
  e.Tick(0.1f);
  // Half of the 0.1 s frame counts as game time, while the unscaled delta keeps the full 0.1 s.
  EXPECT_NEAR(Time::time - before, 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime, 0.1f, 1e-6);
}

}  // namespace
