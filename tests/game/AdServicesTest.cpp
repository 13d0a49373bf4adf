/*
 * Checks which object the ad, analytics and social wrappers hand out and what calls on it do. An
 * implementation is registered with the Engine through Provide() and taken back with Withdraw(),
 * after which the analytics wrapper gives the ZolAnalytics instance. Each test creates its own
 * Engine before it touches a service.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/BaseAdManager.h"
#include "game/services/BaseAnalytics.h"
#include "game/services/BaseSocial.h"
#include "game/services/SocialWrapper.h"
#include "game/services/ZolAnalytics.h"

using namespace engine;
using namespace QorNative;

namespace {

TEST(AdServicesTest, WithoutTheSdkCallbacksAreAnsweredAtOnce) {
  Engine engine;
  engine.services().Provide<Ads::IADManager>(Ads::BaseAdManager::Instance());
  Ads::IADManager* ads = Ads::AdManagerWrapper::Instance();
  ASSERT_EQ(ads, Ads::BaseAdManager::Instance());
  int closed = 0;
  ads->ShowFullscreenAd([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // Starts at -1, so a callback that never ran differs from one that reported false (0) or true
  // (1).
  int rewarded = -1;
  ads->ShowRewardVideoAd([&](bool r) { rewarded = r; });
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(ads->IsRewardVideoReady());
  EXPECT_EQ(Ads::BaseAdManager::Instance()->gameObject()->name(), "[BaseAdManager]");
}

TEST(AdServicesTest, TheLocalTestWindowHoldsTheMusicUntilItsButton) {
  Engine engine;
  auto* ads = Ads::BaseAdManager::Instance();
  int paused = 0, resumed = 0;
  ads->pauseMusic = [&] { ++paused; };
  ads->resumeMusic = [&] { ++resumed; };
  ads->ShowFullscreenAd();
  ads->ShowFullscreenAd();  // already open: no second pause
  EXPECT_TRUE(ads->isTestWindowOpen());
  EXPECT_EQ(paused, 1);
  ads->PressTestWindowButton();
  EXPECT_FALSE(ads->isTestWindowOpen());
  EXPECT_EQ(resumed, 1);
  // The window is already closed, so this press must not resume the music a second time.
  ads->PressTestWindowButton();
  EXPECT_EQ(resumed, 1);
}

TEST(AdServicesTest, AnInstalledImplementationIsWhatTheWrapperGives) {
  // Declared before the engine and so destroyed after it: the engine is given only a pointer to
  // this local object. Just the one-argument Report() counts.
  struct Counting : Analytics::IAnalytics {
    int reports = 0;
    void HighestLevel(int) override {}
    void HighestScore(int) override {}
    void LevelStart(int) override {}
    void LevelFail(int, int) override {}
    void LevelComplete(int, int) override {}
    void Report(const std::string&) override { ++reports; }
    void Report(const std::string&, const std::string&) override {}
    void TimerStart(const std::string&) override {}
    void TimerEnd(const std::string&) override {}
    void SendEventWithName(const std::string&) override {}
  } counting;
  Engine engine;
  engine.services().Provide<Analytics::IAnalytics>(&counting);
  Analytics::AnalyticsWrapper::Instance()->Report("start");
  EXPECT_EQ(counting.reports, 1);
  engine.services().Withdraw<Analytics::IAnalytics>(&counting);
  EXPECT_EQ(Analytics::AnalyticsWrapper::Instance(), Analytics::ZolAnalytics::Instance());

  // Empties the log first, so the text searched for below can only come from this call.
  Log::ResetForTests();
  engine.services().Provide<Social::ISocial>(Social::BaseSocial::Instance());
  Social::SocialWrapper::Instance()->ShowRatingDialog();
  bool logged = false;
  for (auto& line : Log::Lines()) logged = logged || line.text.find("打开评星界面") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
