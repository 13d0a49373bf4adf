#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/utils/Timer.h"

using QorUtils::Timer;

namespace {

std::vector<bool> Flags(Timer& t, int ticks, float dt) {
  std::vector<bool> out;
  for (int i = 0; i < ticks; ++i) {
    t.Tick(dt);
    out.push_back(t.OnFinished());
  }
  return out;
}

TEST(TimerTest, FinishFlagRisesForExactlyOneTick) {
  Timer t(3.0f, false);
  t.StartTimer(3.0f);
  EXPECT_EQ(Flags(t, 5, 1.0f), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_TRUE(t.IsFinshed());
  EXPECT_FLOAT_EQ(t.progress(), 1.0f);  // elapsed 5 of 3 is clamped
}

TEST(TimerTest, MinusOneTicksWithTheFrameTime) {
  Timer t;
  t.StartTimer(1.0f);
  engine::Time::deltaTime = 0.25f;
  t.Tick();
  t.Tick(-1.0f);
  EXPECT_FLOAT_EQ(t.ElapseTime(), 0.5f);
  EXPECT_FLOAT_EQ(t.progress(), 0.5f);
  engine::Time::deltaTime = 0.0f;
}

TEST(TimerTest, PausedTicksChangeNothingAndStartClearsPause) {
  Timer t;
  t.StartTimer(2.0f);
  t.Tick(2.0f);
  ASSERT_TRUE(t.OnFinished());
  t.paused = true;
  t.Tick(1.0f);
  EXPECT_TRUE(t.OnFinished());
  EXPECT_FLOAT_EQ(t.ElapseTime(), 2.0f);
  t.StartTimer(2.0f);
  EXPECT_FALSE(t.paused);
  EXPECT_FALSE(t.OnFinished());
  t.Tick(0.5f);
  EXPECT_FLOAT_EQ(t.ElapseTime(), 0.5f);
}

TEST(TimerTest, IdleTimerOnlyAccumulates) {
  Timer t(1.0f);
  EXPECT_EQ(Flags(t, 3, 1.0f), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(t.state(), Timer::State::Idle);
  EXPECT_FLOAT_EQ(t.ElapseTime(), 3.0f);
}

TEST(TimerTest, LoopingTimerRestartsOnTheTickAfterItsFinish) {
  Timer t(2.0f, true);
  t.StartTimer(2.0f);
  // finish at tick 2, restart at tick 3 (its time dropped), finish again two ticks later.
  EXPECT_EQ(Flags(t, 7, 1.0f), (std::vector<bool>{false, true, false, false, true, false, false}));
}

TEST(TimerTest, RestartedOnFinishReportsEveryPeriodEvenWhenShorterThanAFrame) {
  // The spawners restart the timer when the flag rises. A slow frame longer than the period
  // must still give one finish per tick, not stop the spawner for good.
  Timer t;
  t.StartTimer(0.25f);
  int finishes = 0;
  for (int i = 0; i < 6; ++i) {
    t.Tick(0.3f);
    if (t.OnFinished()) {
      ++finishes;
      t.StartTimer(0.25f);
    }
  }
  EXPECT_EQ(finishes, 6);

  // The usual case: period 1 s, ticks of 0.5 s → one finish per two ticks.
  t.StartTimer(1.0f);
  std::vector<bool> flags;
  for (int i = 0; i < 6; ++i) {
    t.Tick(0.5f);
    flags.push_back(t.OnFinished());
    if (t.OnFinished()) t.StartTimer(1.0f);
  }
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false, true}));
}

}  // namespace
