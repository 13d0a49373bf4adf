/*
 * Tests the ad facade against fake SDK bridges, and the timer of the analytics class against the
 * log. Requests travel from ZolAdManager into a fake, which appends a word to its calls list;
 * answers travel back when the test invokes a callback that the manager registered with the fake.
 * The fixture puts the fakes into the engine's services first, then Init sets the switches and
 * creates the units, and only then can callbacks be played. The expected lists therefore check
 * both which requests reach the SDK and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/services/AdManagerWrapper.h"
#include "game/services/SdkConfig.h"
#include "game/services/ZolAdManager.h"
#include "game/services/ZolAnalytics.h"
#include "game/services/zol/IBannerAdBridge.h"
#include "game/services/zol/IInterstitialAdBridge.h"
#include "game/services/zol/IVideoAdBridge.h"

using namespace engine;
using QorNative::Ads::ZolAdManager;

namespace {

// SDK bridges that record what the facade asks and let the test play the SDK's callbacks.
struct FakeBanner : ZOL::IBannerAdBridge {
  std::vector<std::string> calls;
  // Empty until the manager registers its handlers. Calling an empty std::function throws, so a
  // test must run Init for an enabled banner before it plays one of these.
  std::function<void()> loaded, clicked;
  std::function<void(const std::string&)> error;
  void Create(int pid, ZOL::AdPosition p) override {
    calls.push_back("create " + std::to_string(pid) + (p == ZOL::AdPosition::Bottom ? " bottom" : " top"));
  }
  void Load() override { calls.push_back("load"); }
  void Show() override { calls.push_back("show"); }
  void Hide() override { calls.push_back("hide"); }
  void Destroy() override {}
  void OnAdLoaded(std::function<void()> c) override { loaded = std::move(c); }
  void OnAdClicked(std::function<void()> c) override { clicked = std::move(c); }
  void OnAdError(std::function<void(const std::string&)> c) override { error = std::move(c); }
};

// The integer passed to the calls after Create is ignored and one callback of each kind is kept,
// so this fake can stand for a single unit only.
struct FakeInterstitial : ZOL::IInterstitialAdBridge {
  std::vector<std::string> calls;
  std::function<void()> dismissed, present, clicked;
  std::function<void(int)> showError;
  void Create(int pid) override { calls.push_back("create " + std::to_string(pid)); }
  void Fill(int) override { calls.push_back("fill"); }
  void Show(int) override { calls.push_back("show"); }
  void Destroy(int) override {}
  void OnAdDismissed(int, std::function<void()> c) override { dismissed = std::move(c); }
  void OnAdPresent(int, std::function<void()> c) override { present = std::move(c); }
  void OnAdClicked(int, std::function<void()> c) override { clicked = std::move(c); }
  void OnAdShowError(int, std::function<void(int)> c) override { showError = std::move(c); }
};

struct FakeVideo : ZOL::IVideoAdBridge {
  std::vector<std::string> calls;
  // Set by the test, not by Load, so a test decides when a video becomes ready. IsPlayable leaves
  // no entry in calls, so asking does not disturb the checks on the last request.
  bool playable = false;
  std::function<void()> start, playableCb, click, close, completed;
  std::function<void(bool, bool)> end;
  std::function<void(int)> error;
  void Create(int pid) override { calls.push_back("create " + std::to_string(pid)); }
  void Load() override { calls.push_back("load"); }
  void Play() override { calls.push_back("play"); }
  bool IsPlayable() override { return playable; }
  void Destroy() override {}
  void OnAdStart(std::function<void()> c) override { start = std::move(c); }
  void OnAdPlayable(std::function<void()> c) override { playableCb = std::move(c); }
  void OnAdClick(std::function<void()> c) override { click = std::move(c); }
  void OnAdClose(std::function<void()> c) override { close = std::move(c); }
  void OnAdCompleted(std::function<void()> c) override { completed = std::move(c); }
  void OnAdEnd(std::function<void(bool, bool)> c) override { end = std::move(c); }
  void OnAdError(std::function<void(int)> c) override { error = std::move(c); }
};

class ZolAdManagerTest : public ::testing::Test {
 protected:
  // The bridges have to be in the services before Init creates the units. Dropping the old
  // configuration and log keeps switches and error counts of earlier tests out of this one.
  void SetUp() override {
    SdkConfig::Destroy();
    Log::ResetForTests();
    engine_.services().Provide<ZOL::IBannerAdBridge>(&banner_);
    engine_.services().Provide<ZOL::IInterstitialAdBridge>(&inter_);
    engine_.services().Provide<ZOL::IVideoAdBridge>(&video_);
  }
  void TearDown() override { SdkConfig::Destroy(); }
  // The switches are written before the manager's Init, which creates units only for the enabled
  // kinds. Unit ids are left as the configuration has them.
  ZolAdManager* Init(bool video = true, bool inter = true, bool banner = true) {
    AdSettings& s = SdkConfig::Instance().adSettings;
    s.video_ad_enabled = video;
    s.inter_ad_enabled = inter;
    s.banner_ad_enabled = banner;
    ZolAdManager* ads = ZolAdManager::Instance();
    ads->Init();
    return ads;
  }

  // The bridges outlive the engine, as the engine's own bridge set does: ad units leave them last.
  FakeBanner banner_;
  FakeInterstitial inter_;
  FakeVideo video_;
  // Declared last because members are destroyed in reverse order: this makes the engine go before
  // the fakes its ad units point to.
  Engine engine_;
};

TEST_F(ZolAdManagerTest, TheWrapperGivesTheSdkFacadeAndInitCreatesEachEnabledUnit) {
  EXPECT_EQ(QorNative::Ads::AdManagerWrapper::Instance(), ZolAdManager::Instance());
  Init();
  EXPECT_EQ(video_.calls, (std::vector<std::string>{"create 1003"}));
  EXPECT_EQ(inter_.calls, (std::vector<std::string>{"create 1002", "fill"}));  // filled at once
  EXPECT_EQ(banner_.calls, (std::vector<std::string>{"create 1001 bottom"}));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  ZolAdManager::Instance()->Init();
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);  // "[ZolAd]重复调用初始化"
}

// A request for a disabled kind drops its callback instead of answering it, so a caller must not
// wait for an answer before it knows that the kind is enabled.
TEST_F(ZolAdManagerTest, ADisabledKindHasNoUnitAndItsRequestsDoNothing) {
  ZolAdManager* ads = Init(false, false, false);
  EXPECT_TRUE(video_.calls.empty() && inter_.calls.empty() && banner_.calls.empty());
  int closed = 0, rewarded = 0;
  ads->ShowFullscreenAd([&] { ++closed; });  // the flow controller answers itself in that case
  ads->ShowRewardVideoAd([&](bool) { ++rewarded; });
  ads->ShowBannerAd();
  ads->LoadBannerAd();
  EXPECT_FALSE(ads->IsRewardVideoReady());
  EXPECT_EQ(closed + rewarded, 0);
  EXPECT_TRUE(video_.calls.empty() && inter_.calls.empty() && banner_.calls.empty());
}

TEST_F(ZolAdManagerTest, ThreeBannerFailuresInARowStopTheRetriesUntilTheNextRequest) {
  ZolAdManager* ads = Init();
  banner_.calls.clear();
  ads->ShowBannerAd();  // not loaded: load, show when loaded
  // The request sends the first load, the first two failures send one more each, and the third
  // sends none: three loads for three failures.
  for (int i = 0; i < 3; ++i) banner_.error("no fill");
  EXPECT_EQ(banner_.calls, (std::vector<std::string>{"load", "load", "load"}));
  EXPECT_EQ(ads->loadBannerCount, 3);
  // Starts a new series with the counter at zero. The wish to show from the earlier ShowBannerAd
  // survives the failures, which is why the loaded callback below leads to a show with no second
  // request.
  ads->LoadBannerAd();
  EXPECT_EQ(ads->loadBannerCount, 0);
  banner_.loaded();
  EXPECT_TRUE(ads->isBannerAdLoaded);
  EXPECT_EQ(banner_.calls.back(), "show");
}

TEST_F(ZolAdManagerTest, ABannerAskedForUnderAnInterstitialShowsAfterItUnlessHiddenMeanwhile) {
  ZolAdManager* ads = Init();
  // With the banner already loaded, only the interstitial on screen can hold back the ShowBannerAd
  // in the loop.
  banner_.loaded();
  int closed = 0;
  // Both rounds use the same manager, so the second also shows that the first dismissal left no
  // state that would block or force a banner.
  for (bool hide : {false, true}) {
    banner_.calls.clear();
    ads->ShowFullscreenAd([&] { ++closed; });
    inter_.present();
    ads->ShowBannerAd();
    EXPECT_TRUE(banner_.calls.empty());
    if (hide) ads->HideBannerAd();
    inter_.dismissed();
    // In the second round the last entry must be the hide itself: a show sent on dismissal would
    // come after it. The empty case is handled first because back() on an empty vector is
    // undefined.
    EXPECT_EQ(banner_.calls.empty() ? "" : banner_.calls.back(), hide ? "hide" : "show") << hide;
    EXPECT_FALSE(ads->isShowingInterstitialAD);
  }
  EXPECT_EQ(closed, 2);
  inter_.showError(3);  // a failed show still releases the caller, and fills again
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(inter_.calls.back(), "fill");
}

TEST_F(ZolAdManagerTest, ARewardedVideoRewardsOnlyWhenCompletedBeforeItCloses) {
  ZolAdManager* ads = Init();
  std::vector<bool> results;
  int starts = 0;
  // Registered once and still called for the second video, so this handler outlives a single
  // showing, unlike the callback handed over with each request.
  ads->OnVideoStart([&] { ++starts; });
  // Three requests give only two results: this one starts a load and its callback is never
  // answered, not even with false.
  ads->ShowRewardVideoAd([&](bool r) { results.push_back(r); });
  EXPECT_EQ(video_.calls.back(), "load");  // not ready: loaded instead, nothing plays
  EXPECT_TRUE(results.empty());

  video_.playable = true;
  ads->ShowRewardVideoAd([&](bool r) { results.push_back(r); });
  EXPECT_EQ(video_.calls.back(), "play");
  video_.start();
  video_.completed();
  video_.close();
  // The second video must not inherit the completion of the first. Without a completed callback of
  // its own, closing it gives false.
  ads->ShowRewardVideoAd([&](bool r) { results.push_back(r); });
  video_.start();
  video_.close();  // closed early
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(starts, 2);
}

// Only one reward callback is kept at a time. The replaced caller hears nothing, neither true nor
// false.
TEST_F(ZolAdManagerTest, ASecondVideoRequestReplacesTheFirstCallback) {
  ZolAdManager* ads = Init();
  video_.playable = true;
  int first = 0, second = 0;
  ads->ShowRewardVideoAd([&](bool) { ++first; });
  ads->ShowRewardVideoAd([&](bool) { ++second; });
  video_.start();
  video_.completed();
  video_.close();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(ZolAnalyticsTest, ATimerReportsItsDurationAndKeepsItsStart) {
  Engine engine;
  auto* analytics = QorNative::Analytics::ZolAnalytics::Instance();
  analytics->TimerEnd("never started");  // nothing to report
  // Ending an unknown timer must not add an entry, as a plain operator[] lookup on a map would.
  EXPECT_TRUE(analytics->timeSpanDic.empty());
  // Moves the start back instead of sleeping, so the test is quick and the duration has a known
  // lower bound.
  analytics->timeSpanDic["load"] = QorNative::Analytics::ZolAnalytics::Now() - 1500;
  Log::ResetForTests();
  analytics->TimerEnd("load");
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(Log::Lines().empty());
  const std::string line = Log::Lines().back().text;
  ASSERT_EQ(line.rfind("load> duration>", 0), 0u) << line;
  // The prefix checked above is 15 characters long, so the number starts at index 15. The bound is
  // one-sided because some time may pass between setting the start and ending the timer.
  EXPECT_GE(std::stoi(line.substr(15)), 1500) << line;
  EXPECT_EQ(analytics->timeSpanDic.count("load"), 1u);
}

}  // namespace
