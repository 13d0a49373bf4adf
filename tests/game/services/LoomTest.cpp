/*
 * Queues actions on Loom from the main thread and from others, moves game time on with Frame, and
 * checks what ran, when and in which order. The fixture tests need an engine, because its tick is
 * what empties the main-thread queue. The LoomAsync tests need no engine: they synchronise through
 * promises, a latch and the count of running threads, and wait for that count to reach zero before
 * they end. The last test checks the time stamp in an image name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Core.h"
#include "game/services/Loom.h"

using namespace engine;
using ZOL::Loom;

namespace {

class LoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetForTests();
    ASSERT_NE(Loom::Current(), nullptr);
  }
  void Frame(float dt = 0.1f) { engine_.Tick(dt); }
  Engine engine_;
};

TEST_F(LoomTest, TheDispatcherIsOnePersistentObjectNamedLoom) {
  Loom* loom = Loom::Current();
  EXPECT_EQ(Loom::Current(), loom);
  EXPECT_EQ(loom->gameObject()->name(), "Loom");
  EXPECT_TRUE(Loom::initialized());
}

TEST_F(LoomTest, ActionsFromOtherThreadsRunOnTheMainThreadInQueueingOrder) {
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  // The name is captured by copy, because the parameter is gone by the time the action runs. The
  // two vectors are captured by reference and outlive the frame.
  auto record = [&](const char* what) {
    return [&, what] {
      ran.push_back(what);
      threads.push_back(std::this_thread::get_id());
    };
  };
  Loom::QueueOnMainThread(record("main first"));
  // Joining before the next call fixes the order of the three; without it the second and third
  // could be queued either way round.
  std::thread([&] { Loom::QueueOnMainThread(record("from a thread")); }).join();
  Loom::QueueOnMainThread(record("main last"));
  EXPECT_TRUE(ran.empty());  // nothing runs where it is queued
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"main first", "from a thread", "main last"}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(LoomTest, AnActionQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
  int inner = 0;
  Loom::QueueOnMainThread([&] { Loom::QueueOnMainThread([&] { ++inner; }); });
  Frame();
  EXPECT_EQ(inner, 0);
  Frame();
  EXPECT_EQ(inner, 1);
}

TEST_F(LoomTest, DelayedActionsRunInTheFirstFrameTheirTimeHasCome) {
  Frame(0.25f);  // game time 0.25; quarter seconds add up exactly
  std::vector<std::pair<int, double>> ran;
  Loom::QueueOnMainThread([&] { ran.push_back({1, Time::time}); }, 2.0f);  // due at 2.25
  Loom::QueueOnMainThread([&] { ran.push_back({2, Time::time}); }, 1.5f);  // due at 1.75
  // The clock goes from 0.25 to 3.25, passing 1.75 in the sixth frame and 2.25 in the eighth. The
  // frames after that show that neither action runs twice.
  for (int f = 0; f < 12; ++f) Frame(0.25f);
  EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{2, 1.75}, {1, 2.25}}));
}

TEST_F(LoomTest, DelayedActionsFallingDueTogetherKeepTheirOrder) {
  std::vector<int> ran;
  for (int i = 0; i < 4; ++i) Loom::QueueOnMainThread([&ran, i] { ran.push_back(i); }, 0.3f);
  Frame(0.1f);
  EXPECT_TRUE(ran.empty());
  // Time is now 0.6, so all four actions became due within this one step and only their queueing
  // order can decide.
  Frame(0.5f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(LoomTest, AFailingActionIsLoggedAndTheRestOfItsFrameStillRunsOnce) {
  int after = 0;
  Loom::QueueOnMainThread([] { throw std::runtime_error("broken callback"); });
  Loom::QueueOnMainThread([&] { ++after; });
  Frame();
  // The second frame proves that neither action stays queued: a repeat would raise the counter or
  // the error count to 2.
  Frame();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(LoomTest, WithoutADispatcherQueuedActionsAreDropped) {
  int ran = 0;
  Object::DestroyImmediate(Loom::Current()->gameObject());
  EXPECT_FALSE(Loom::initialized());
  Loom::QueueOnMainThread([&] { ++ran; });
  ASSERT_NE(Loom::Current(), nullptr);  // a new one, with an empty queue
  Frame();
  EXPECT_EQ(ran, 0);
}

TEST(LoomAsync, ANinthActionWaitsUntilOneOfTheEightRunningEnds) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::latch eightRunning(Loom::maxThreads);
  std::atomic<int> running{0}, most{0};
  auto held = [&] {
    int now = ++running;
    // Raises the peak without a lock. A failed exchange reloads seen: with now 3 and seen 2, if
    // another thread has stored 4, seen becomes 4 and the loop ends.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    // Counted down only after the peak is recorded, so once the wait below returns all eight are
    // in the figures and still held.
    eightRunning.count_down();
    released.wait();
    --running;
  };
  for (int i = 0; i < Loom::maxThreads; ++i) Loom::RunAsync(held);
  eightRunning.wait();
  EXPECT_EQ(Loom::numThreads(), Loom::maxThreads);

  std::atomic<bool> ninthRan{false};
  std::promise<void> ninthDone;
  // The ninth call gets its own thread because it may block for a place. Made on the test's
  // thread, it could keep release.set_value() from ever being reached.
  std::thread caller([&] {
    Loom::RunAsync([&] {
      ninthRan = true;
      ninthDone.set_value();
    });
  });
  EXPECT_FALSE(ninthRan.load());  // all eight are still held
  release.set_value();
  ninthDone.get_future().wait();
  caller.join();
  EXPECT_TRUE(ninthRan.load());
  // Every action uses this test's locals: none may still run when they go. The count drops only
  // once an action has returned.
  while (Loom::numThreads() != 0) std::this_thread::yield();
  EXPECT_LE(most.load(), Loom::maxThreads);
}

TEST(LoomAsync, AFailingBackgroundActionIsLoggedAndFreesItsPlace) {
  Log::ResetForTests();
  std::promise<void> done;
  Loom::RunAsync([] { throw std::runtime_error("worker fault"); });
  Loom::RunAsync([&] { done.set_value(); });
  done.get_future().wait();
  // The second action may finish before the first is counted off; wait for the count itself.
  while (Loom::numThreads() != 0) std::this_thread::yield();
  bool logged = false;
  for (const auto& line : Log::Lines()) logged = logged || line.text.find("worker fault") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(LoomScreenShot, TheImageNameIsTheLocalTimeDownToTenThousandthsOfASecond) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 17;
  local.tm_hour = 16;
  local.tm_min = 30;
  local.tm_sec = 20;
  // Lets mktime decide whether summer time applies, so the hour survives the trip to a time point
  // and back in whatever zone the test runs. Months count from 0, so 11 is December.
  local.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::microseconds(123400);
  EXPECT_EQ(Loom::GenerateImageName(when), "202612171630201234");
  // 123499 microseconds are 1234.99 ten-thousandths; the fraction is cut, not rounded up to 1235.
  EXPECT_EQ(Loom::GenerateImageName(when + std::chrono::microseconds(99)), "202612171630201234");  // truncated
}

}  // namespace
