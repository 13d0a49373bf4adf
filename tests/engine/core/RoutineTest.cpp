/*
 * Pins down when coroutines resume and what ends them. Runner's routines append a marker to steps
 * around each co_await, and the tests advance the Engine in frames of 0.02 s and compare the
 * markers. StartRoutine runs the body up to its first wait before it returns, so a marker can be
 * there before any Tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

struct Runner : Behaviour {
  std::vector<std::string> steps;

  Routine GameTimeWaits() {
    steps.push_back("start");
    co_await WaitForSeconds{0.1f};
    steps.push_back("after 0.1");
    co_await NextFrame{};
    steps.push_back("next frame");
  }
  Routine RealTimeWait() {
    co_await WaitForSecondsRealtime{0.1f};
    steps.push_back("real 0.1");
  }
  Routine Child() {
    steps.push_back("child");
    co_await WaitForSeconds{0.05f};
    steps.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    steps.push_back("parent after child");
  }
  // Never finishes on its own, so the number of "tick" entries is one for the start plus one for
  // each frame it was resumed in.
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame{};
    }
  }
  Routine SwitchesOff(GameObject* other) {
    other->SetActive(false);  // ends the other object's routines, not this one
    co_await NextFrame{};
    steps.push_back("went on");
  }
  Routine StopsItself() {
    steps.push_back("before");
    // Called from inside the routine being stopped, so its coroutine must stay alive until the
    // body reaches the next wait. It is then not resumed.
    StopAllRoutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
};
ENGINE_TEST_COMPONENT(Runner);

TEST(RoutineTest, GameTimeWaitResumesOnTheFirstFrameAtOrPastTheTime) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->GameTimeWaits());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"start"}));  // first step runs at once
  // Four frames reach 0.08 s, short of the 0.1 s wait; the fifth completes it.
  for (int i = 0; i < 4; ++i) e.Tick(0.02f);
  EXPECT_EQ(r->steps.size(), 1u);
  e.Tick(0.02f);  // time 0.10
  EXPECT_EQ(r->steps.back(), "after 0.1");
  e.Tick(0.02f);
  EXPECT_EQ(r->steps.back(), "next frame");
}

TEST(RoutineTest, GameTimeWaitsStopWithTimeScaleZeroButRealTimeWaitsGoOn) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  Time::timeScale = 0;
  r->StartRoutine(r->GameTimeWaits());
  r->StartRoutine(r->RealTimeWait());
  // Ten frames make 0.2 s of real time, enough for the 0.1 s real wait, while game time stays at
  // 0.
  for (int i = 0; i < 10; ++i) e.Tick(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "real 0.1"}));
}

TEST(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->Parent());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"child"}));
  // Three frames make 0.06 s, past the child's 0.05 s. The parent goes on in the same frames,
  // without needing an extra one.
  for (int i = 0; i < 3; ++i) e.Tick(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"child", "child done", "parent after child"}));
}

TEST(RoutineTest, RoutinesEndSilentlyWithTheirObjectOrOnDeactivation) {
  Engine e;
  auto* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  r->StartRoutine(r->Forever());
  e.Tick(0.02f);
  EXPECT_EQ(r->steps.size(), 2u);
  go->SetActive(false);
  e.Tick(0.02f);
  EXPECT_EQ(r->steps.size(), 2u);
  // Deactivation removes the routine and does not just pause it, which is why it is started again
  // after reactivation.
  EXPECT_EQ(e.routines().count(), 0u);
  go->SetActive(true);
  r->StartRoutine(r->Forever());
  Object::Destroy(go);
  e.Tick(0.02f);
  e.Tick(0.02f);
  EXPECT_EQ(e.routines().count(), 0u);
}

TEST(RoutineTest, ARoutineThatDeactivatesAnotherObjectInItsFirstStepRunsOn) {
  Engine e;
  auto* other = GameObject::Create("other")->AddComponent<Runner>();
  other->StartRoutine(other->Forever());
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->SwitchesOff(other->gameObject()));
  e.Tick(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"went on"}));
  // The only tick is from the start: the object was switched off before the first frame could
  // resume it.
  EXPECT_EQ(other->steps, (std::vector<std::string>{"tick"}));
  // One routine was ended by the deactivation, the other ran to its end.
  EXPECT_EQ(e.routines().count(), 0u);
}

TEST(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->Forever());
  r->set_enabled(false);
  e.Tick(0.02f);
  EXPECT_EQ(r->steps.size(), 2u);
}

TEST(RoutineTest, ARoutineMayStopItselfAndStopRoutineEndsOne) {
  Engine e;
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->StartRoutine(r->StopsItself());
  e.Tick(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"before"}));
  RoutineHandle h = r->StartRoutine(r->Forever());
  // Stopped before any frame passes, so only the marker from the immediate first step remains.
  r->StopRoutine(h);
  e.Tick(0.02f);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"before", "tick"}));
}

}  // namespace
