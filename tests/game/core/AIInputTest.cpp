/*
 * Drives a computer-controlled leader frame by frame through a small world and checks its state,
 * its locked target and the point it heads for. The state tests pick a level, raise GameReady and
 * then step frames, because the controller stays in Wait until the match is ready. Events arrive
 * as messages sent to the leader's game object and can change the state without a frame passing.
 * Where a decision depends on chance, the random generator is reseeded so the test can predict the
 * draw.
 */
#include <gtest/gtest.h>

#include <any>

#include "game/core/AIInput.h"
#include "game/core/BhvFSM.h"
#include "game/world/WeedRingManager.h"
#include "tests/game/core/ControlWorld.h"

using namespace engine;
using controltest::ControlWorld;
using QorUtils::MyRandom;
using State = AIInput::State;
using Difficult = AIInput::Difficult;

namespace {

class AIInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    leader = world.Leader<AIInput>(1, 10, Vector3::zero);
    ai = leader->GetComponent<AIInput>();
  }
  // Frames until the AI is in `s`; the game time that took, or -1 after `limit` seconds.
  float TimeUntil(State s, float limit) {
    // The state is tested before a frame is run, so a state already reached gives 0. That is why
    // callers accept anything from 0 up as success.
    for (float t = 0; t <= limit; t += ControlWorld::kFrame) {
      if (ai->IsState(s)) return t;
      world.Frame();
    }
    return -1.0f;
  }
  ControlWorld world;
  PlayerAgent* leader = nullptr;
  AIInput* ai = nullptr;
};

TEST_F(AIInputTest, LevelsSetTheirSwitchesAndReactionTimes) {
  struct Case {
    Difficult level;
    bool seek, searchPlayer, searchBuilding;
    float seekTimeMax, reactionTime;
    bool leaderChecksBuildings;
  };
  // The reaction time falls with each level, but seekTimeMax does not follow the difficulty: it
  // goes 5, 3, 6.
  const Case cases[] = {{Difficult::EASY, false, false, false, 5.0f, 1.2f, false},
                        {Difficult::NORMAL, false, false, true, 3.0f, 0.8f, true},
                        {Difficult::HARD, true, true, true, 6.0f, 0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // Each level gets a fresh leader, so a switch left on by one level cannot hide a missing
    // assignment in the next.
    PlayerAgent* l = world.Leader<AIInput>(2, 10, Vector3::zero);
    AIInput* a = l->GetComponent<AIInput>();
    a->SetAILevel(c.level);
    EXPECT_TRUE(a->AISetting.escape);
    EXPECT_TRUE(a->AISetting.searchNpc);
    EXPECT_EQ(a->AISetting.seek, c.seek);
    EXPECT_EQ(a->AISetting.searchPlayer, c.searchPlayer);
    EXPECT_EQ(a->AISetting.searchBuilding, c.searchBuilding);
    EXPECT_FLOAT_EQ(a->AISetting.seekTimeMax, c.seekTimeMax);
    EXPECT_FLOAT_EQ(a->AISetting.reactionTime, c.reactionTime);
    EXPECT_FLOAT_EQ(a->AISetting.searchBuildingProbability, 0.0f);
    EXPECT_EQ(l->allowCheckBuilding, c.leaderChecksBuildings);
  }
}

TEST(AIInputReactionTest, WaitsForTheMatchThenHuntsTheNearestPedestrianAfterItsReactionTime) {
  struct Case {
    Difficult level;
    float reactionTime;
  };
  for (const Case c : {Case{Difficult::EASY, 1.2f}, Case{Difficult::NORMAL, 0.8f}, Case{Difficult::HARD, 0.5f}}) {
    SCOPED_TRACE(c.reactionTime);
    ControlWorld w;
    PlayerAgent* l = w.Leader<AIInput>(1, 10, Vector3::zero);
    AIInput* a = l->GetComponent<AIInput>();
    a->SetAILevel(c.level);
    // The farther pedestrian (15 against 8) is created first, so picking by creation order would
    // lock the wrong one.
    NpcAgent* far = w.Pedestrian({15, 0, 0});
    NpcAgent* near = w.Pedestrian({0, 0, -8});
    w.Run(1.0f);
    EXPECT_TRUE(a->IsState(State::Wait));
    w.level->GameReady = true;
    w.Frame();
    ASSERT_TRUE(a->IsState(State::Searching));
    // Time counts from the frame that entered Searching, so the second spent in Wait must not
    // shorten the reaction. The 3 second bound ends the loop if Seek never comes.
    float t = 0;
    while (!a->IsState(State::Seek) && t < 3.0f) {
      w.Frame();
      t += ControlWorld::kFrame;
    }
    // Time advances in whole frames, so the result may miss the nominal value by a frame; the
    // extra half absorbs rounding.
    EXPECT_NEAR(t, c.reactionTime, ControlWorld::kFrame * 1.5f);
    EXPECT_EQ(a->lockedNpc.get(), near);
    w.Frame();
    EXPECT_EQ(a->TargetPos(), near->transform()->position());
    EXPECT_NE(a->lockedNpc.get(), far);
  }
}

TEST_F(AIInputTest, SeekDropsAPedestrianThatWasRecruitedOrTooFarAndSearchesAgain) {
  ai->SetAILevel(Difficult::NORMAL);
  NpcAgent* npc = world.Pedestrian({5, 0, 0});
  world.level->GameReady = true;
  ASSERT_GE(TimeUntil(State::Seek, 2.0f), 0.0f);
  PlayerAgent* other = world.Leader<void>(2, 3, {50, 0, 0});
  // The fields are written directly and no message is sent, so Seek has to notice the change
  // itself on its next frame.
  npc->currentState = NpcAgent::State::Following;  // somebody else got it
  npc->leader = other;
  world.Frame();
  EXPECT_TRUE(ai->IsState(State::Searching));
  EXPECT_EQ(ai->lockedNpc.get(), nullptr);

  // The nearest pedestrian of the city is 30 m away: walked towards, then dropped at once.
  world.registry->walkNpcList.clear();
  NpcAgent* distant = world.Pedestrian({30, 0, 0});
  ASSERT_GE(TimeUntil(State::Seek, 2.0f), 0.0f);
  world.Frame();
  EXPECT_TRUE(ai->IsState(State::Searching));
  // Leaving Seek does not clear the target point, so the leader still heads for where the dropped
  // pedestrian stands.
  EXPECT_EQ(ai->TargetPos(), distant->transform()->position());
}

TEST_F(AIInputTest, WithoutPedestriansItKeepsSearchingAndItsLastTarget) {
  ai->SetAILevel(Difficult::HARD);
  world.level->GameReady = true;
  // Three seconds is six times the hard level's 0.5 second reaction time, so repeated fruitless
  // searches are covered.
  world.Run(3.0f);
  EXPECT_TRUE(ai->IsState(State::Searching));
  EXPECT_EQ(ai->TargetPos(), Vector3::zero);
}

TEST_F(AIInputTest, FollowerMessagesOnTheLeaderObjectReachTheController) {
  ai->SetAILevel(Difficult::EASY);
  world.level->GameReady = true;
  world.Run(0.5f);
  PlayerAgent* bully = world.Leader<void>(2, 20, {6, 0, 0});
  leader->gameObject()->SendMessage("OnHurtByOtherPlayer", std::any(bully));
  // No frame runs between the message and this check: the handler itself must switch the state.
  EXPECT_TRUE(ai->IsState(State::Escape));  // even an easy AI flees
  EXPECT_EQ(ai->lockedPlayer.get(), bully);
  world.Frame();
  EXPECT_LT(ai->TargetPos().x, 0.0f);  // away from the bully, who stands east
  bully->amount = 5;                   // outgrown: the flight ends
  world.Frame();
  EXPECT_TRUE(ai->IsState(State::Searching));

  // An easy AI never chases and never runs for the ring, and draws nothing for it.
  MyRandom::SetSeed(99);
  const float firstDraw = MyRandom::Range(0.0f, 1.0f);
  MyRandom::SetSeed(99);
  leader->gameObject()->SendMessage("OnEatOtherPlayer", std::any(bully));
  leader->gameObject()->SendMessage("OnHurtByWeedOut", std::any(Vector3(1, 0, 1)));
  EXPECT_TRUE(ai->IsState(State::Searching));
  EXPECT_FLOAT_EQ(MyRandom::Range(0.0f, 1.0f), firstDraw);
}

TEST_F(AIInputTest, HardAiChasesAndRunsForTheRingOnTheDraw) {
  ai->SetAILevel(Difficult::HARD);
  world.level->GameReady = true;
  world.Run(0.2f);
  PlayerAgent* victim = world.Leader<void>(2, 4, {6, 0, 0});
  int chased = 0, ran = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Going back to Searching before each message keeps the outcome of the previous one from
    // counting for this one.
    ai->ChangeState(State::Searching);
    MyRandom::SetSeed(seed);
    // This is the number the handler will draw first after the reseed. A draw of 0.6, for example,
    // starts a chase (above 0.5) but no run for the ring (not above 0.7).
    const float draw = MyRandom::Range(0.0f, 1.0f);
    MyRandom::SetSeed(seed);
    leader->gameObject()->SendMessage("OnEatOtherPlayer", std::any(victim));
    EXPECT_EQ(ai->IsState(State::Seek), draw > 0.5f);
    if (ai->IsState(State::Seek)) {
      ++chased;
      EXPECT_EQ(ai->lockedPlayer.get(), victim);
    }
    ai->ChangeState(State::Searching);
    MyRandom::SetSeed(seed);
    leader->gameObject()->SendMessage("OnHurtByWeedOut", std::any(Vector3::zero));
    EXPECT_EQ(ai->IsState(State::FindSafeArea), draw > 0.7f);
    ran += ai->IsState(State::FindSafeArea);
  }
  // Without these two checks the loop would also pass if no seed ever led to a chase or a run.
  EXPECT_GT(chased, 0);
  EXPECT_GT(ran, 0);
}

TEST_F(AIInputTest, HardAiOutsideTheRingHeadsForTheSafePointForAtMostFiveSeconds) {
  GameManager::WEED_OUT_MODE = true;
  auto* ring = GameObject::Create("Ring")->AddComponent<WeedRingManager>();
  ring->timeConfigIndex = 1;
  ring->dangerState = DangerState::Danger;
  ring->_dangerState = DangerState::Danger;
  // The leader stands at the origin, 300 from the centre of a ring whose radius is 20, so it is
  // well outside. The safe point is about 11 from the centre, so inside.
  ring->curDamagePoint = {300, 0, 0};
  ring->curDamageDiameter = 40.0f;
  ring->curSafePoint = {310, 0, 5};
  ai->SetAILevel(Difficult::HARD);
  world.level->GameReady = true;
  world.Frame();
  const float toRing = TimeUntil(State::FindSafeArea, 2.0f);
  // The frame before moved the AI from Wait to Searching, so what is measured is the hard level's
  // reaction time.
  EXPECT_NEAR(toRing, 0.5f, ControlWorld::kFrame * 1.5f);
  world.Frame();
  EXPECT_EQ(ai->TargetPos(), ring->curSafePoint);
  const float back = TimeUntil(State::Searching, 8.0f);
  // One frame of the run passed before this count began; the tolerance of a frame and a half
  // covers it.
  EXPECT_NEAR(back, 5.0f, ControlWorld::kFrame * 1.5f);

  // Inside the ring for 3 s ends the run early.
  leader->transform()->set_position({300, 0, 0});
  ai->ChangeState(State::FindSafeArea);
  EXPECT_NEAR(TimeUntil(State::Searching, 8.0f), 3.0f, ControlWorld::kFrame * 1.5f);
}

TEST_F(AIInputTest, StateMachineRunsHooksByNameAndSurvivesUnknownStates) {
  BhvFSM* fsm = ai->FSM.get();
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsm->stateList.size(), 5u);
  EXPECT_EQ(BhvFSM::HookName("findSafeArea", "Enter"), "OnFindSafeAreaEnter");
  // The log count is compared with a starting value because earlier code may have logged already.
  // The repeated AddState and the unknown ChangeState together add two lines.
  const int before = Log::Count(LogLevel::Info);
  fsm->AddState("Seek");
  EXPECT_EQ(fsm->stateList.size(), 5u);
  fsm->ChangeState("Nowhere");
  // An unknown name still leaves the old state: there is no current state afterwards, and Wait is
  // remembered as the previous one.
  EXPECT_FALSE(fsm->hasState());
  EXPECT_EQ(fsm->previousState, "Wait");
  EXPECT_EQ(Log::Count(LogLevel::Info), before + 2);
  world.level->GameReady = true;
  world.Run(0.5f);  // no state: no updates, so Wait never hands over
  EXPECT_FALSE(ai->IsState(State::Searching));
  fsm->ChangeState("Wait");
  world.Frame();
  EXPECT_TRUE(ai->IsState(State::Searching));
  fsm->paused = true;
  const float d = fsm->duration;
  world.Run(0.5f);
  EXPECT_FLOAT_EQ(fsm->duration, d);
}

}  // namespace
