/*
 * Drives the ad, rating, share and analytics services through the Android bridges into Java
 * doubles running in a real VM. Calls going out are recorded by the doubles as lines that begin
 * with the thread they ran on, and TakeCalls hands over the lines gathered so far. Callbacks
 * coming in are fired from Java, wait in a queue and reach the client in the next Frame. Work for
 * the UI thread is only posted, so a test has to call DrainUi before it looks at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Core.h"
#include "game/services/Loom.h"
#include "game/services/SdkBridges.h"
#include "game/services/SdkConfig.h"
#include "game/services/ZolAdManager.h"
#include "game/services/ZolAnalytics.h"
#include "game/services/ZolSocial.h"
#include "game/services/zol/BannerAd.h"
#include "game/services/zol/IInterstitialAdBridge.h"
#include "game/services/zol/InterstitialAd.h"
#include "game/services/zol/VideoAd.h"
#include "game/services/zol/ZolShare.h"
#include "tests/java/SdkDoubles.h"

using namespace engine;
using namespace sdkdouble;
using Lines = std::vector<std::string>;

namespace {

/// Client events as they were raised, and whether every one came on the main thread.
struct Seen {
  // In the order raised, so comparing the whole list checks order, count and content together.
  Lines events;
  bool allOnMainThread = true;
  // Taken when the fixture is built, on the thread that also runs the test body and ticks the
  // engine.
  std::thread::id main = std::this_thread::get_id();
  // The flag never returns to true: a single event on another thread is enough to fail the test.
  void Add(const std::string& event) {
    events.push_back(event);
    allOnMainThread = allOnMainThread && std::this_thread::get_id() == main;
  }
};

// An engine with the Android bridges over the real VM, a fresh test activity and no failures.
class SdkBridgeTest : public ::testing::Test {
 protected:
  // The VM and the doubles' static state outlive a single test, so the activity is installed anew
  // and planned failures are cleared. The last TakeCalls drops whatever installing the bridges
  // recorded, so each test starts with an empty list.
  void SetUp() override {
    Log::ResetForTests();
    Static("tagalong.sdkdouble.TestActivity", "install");
    Static("tagalong.sdkdouble.Failures", "clear");
    ASSERT_NE(SdkBridges::Install(engine_, SdkBridgeKind::Android), nullptr);
    ASSERT_NE(ZOL::Loom::Current(), nullptr);
    TakeCalls();
  }
  // Work posted to the UI thread finishes before the bridges it belongs to go.
  void TearDown() override { DrainUi(); }
  // Queued callbacks are raised inside this tick; until it runs, the client has seen nothing.
  void Frame() { engine_.Tick(0.02f); }

  Engine engine_;
  Seen seen_;
};

// Banner calls run directly on the calling thread, so no DrainUi is needed before the lines are
// compared. The last constructor argument is the position as Java receives it: 1 for Bottom, 0 for
// Top.
TEST_F(SdkBridgeTest, TheBannerIsCreatedWithTheActivityAndDrivenOnTheMainThread) {
  ZOL::BannerAd banner(1001, ZOL::AdPosition::Bottom);
  banner.LoadAd();
  banner.Show();
  banner.HideAd();
  ZOL::BannerAd top(1004, ZOL::AdPosition::Top);
  EXPECT_EQ(TakeCalls(), (Lines{"main: BannerWrapper(current activity, 1001, 1)", "main: setBannerListener",
                                "main: load", "main: show", "main: hide",
                                "main: BannerWrapper(current activity, 1004, 0)", "main: setBannerListener"}));
}

TEST_F(SdkBridgeTest, BannerCallbacksFromAJavaThreadReachTheClientOnTheMainThreadInTheNextFrame) {
  ZOL::BannerAd banner(1001, ZOL::AdPosition::Bottom);
  banner.BannerAdLoaded = [&] { seen_.Add("loaded"); };
  banner.BannerAdClicked = [&] { seen_.Add("clicked"); };
  banner.BannerAdError = [&](const std::string& m) { seen_.Add("error " + m); };
  Static("com.zol.BannerWrapper", "fireLoaded");
  Static("com.zol.BannerWrapper", "fireClick");
  Static("com.zol.BannerWrapper", "fireError", {std::string("no fill")});
  EXPECT_TRUE(seen_.events.empty());  // queued, never raised on the Java thread
  Frame();
  EXPECT_EQ(seen_.events, (Lines{"loaded", "clicked", "error no fill"}));
  EXPECT_TRUE(seen_.allOnMainThread);
}

// Two placements are alive at once, 1002 and 1005, to show that calls and callbacks find the right
// one by its id.
TEST_F(SdkBridgeTest, InterstitialsAreBuiltAndDrivenOnTheUiThreadByPlacement) {
  ZOL::InterstitialAd ad(1002);
  ad.FillAd();
  ad.ShowAd();
  ZOL::InterstitialAd other(1005);
  DrainUi();
  EXPECT_EQ(TakeCalls(),
            (Lines{"ui: Interstitial(application context, 1002)", "ui: setInterstitialListener", "ui: fill 1002",
                   "ui: show 1002", "ui: Interstitial(application context, 1005)", "ui: setInterstitialListener"}));

  // Both ads listen for onPresent under different names, so a callback sent to the wrong placement
  // would show up in the list.
  ad.InterstitialAdPresent = [&] { seen_.Add("present"); };
  ad.InterstitialAdDismissed = [&] { seen_.Add("dismissed"); };
  ad.InterstitialAdClicked = [&] { seen_.Add("clicked"); };
  ad.InterstitialAdShowError = [&](int code) { seen_.Add("show error " + std::to_string(code)); };
  other.InterstitialAdPresent = [&] { seen_.Add("other present"); };
  for (const char* callback : {"onPresent", "onClicked", "onDismissed"})
    Static("com.zol.Interstitial", "fire", {1002, std::string(callback)});
  Static("com.zol.Interstitial", "fireShowFail", {1002, 7});
  Static("com.zol.Interstitial", "fire", {1005, std::string("onPresent")});
  EXPECT_TRUE(seen_.events.empty());
  Frame();
  EXPECT_EQ(seen_.events, (Lines{"present", "clicked", "dismissed", "show error 7", "other present"}));
  EXPECT_TRUE(seen_.allOnMainThread);
}

// No InterstitialAd was made for 1099, so the bridge has nothing under that id. It must drop both
// calls without reaching Java, which the empty call list shows.
TEST_F(SdkBridgeTest, AnInterstitialTheSdkNeverBuiltIgnoresFillAndShow) {
  auto* bridge = engine_.services().Find<ZOL::IInterstitialAdBridge>();
  ASSERT_NE(bridge, nullptr);
  bridge->Fill(1099);
  bridge->Show(1099);
  DrainUi();
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SdkBridgeTest, TheVideoIsPlayableOnlyOnceTheUiThreadHasBuiltIt) {
  // Holding the UI thread keeps the video unbuilt for as long as the test needs, instead of racing
  // against it.
  Static("tagalong.sdkdouble.TestActivity", "holdUi");
  ZOL::VideoAd video(1003);
  // The double would already answer yes, so the no that follows can only come from the bridge.
  Static("tagalong.sdkdouble.VideoDouble", "setPlayable", {true});
  EXPECT_FALSE(video.IsAdPlayable());  // the UI thread has not built it yet: Java is not even asked
  Static("tagalong.sdkdouble.TestActivity", "releaseUi");
  DrainUi();
  EXPECT_TRUE(video.IsAdPlayable());
  video.LoadAd();
  video.PlayAdVideo();
  DrainUi();
  // The setting is static in the double and would carry over into later tests. The list below has
  // one isCarpPlayable, not two, because the first question never reached Java.
  Static("tagalong.sdkdouble.VideoDouble", "setPlayable", {false});
  EXPECT_EQ(TakeCalls(), (Lines{"ui: getVideo(application context, 1003)", "ui: setListener", "main: isCarpPlayable",
                                "ui: load", "ui: playCarp"}));
}

TEST_F(SdkBridgeTest, VideoCallbacksAreReadOnTheJavaThreadAndRaisedOnTheMainThread) {
  ZOL::VideoAd video(1003);
  // The Java object is built on the UI thread; without this wait there might be no last video to
  // fetch below.
  DrainUi();
  video.VideoAdStart = [&] { seen_.Add("start"); };
  video.VideoAdPlayable = [&] { seen_.Add("playable"); };
  video.VideoAdClick = [&] { seen_.Add("click"); };
  video.VideoCompleted = [&] { seen_.Add("completed"); };
  video.VideoAdClose = [&] { seen_.Add("close"); };
  // Shows whether the values were read in time. The double sends true and false, giving "end
  // watched"; read after the flip they would give "end skipped clicked".
  video.VideoAdEnd = [&](bool success, bool cta) {
    seen_.Add(std::string("end ") + (success ? "watched" : "skipped") + (cta ? " clicked" : ""));
  };
  video.VideoAdError = [&](int code) { seen_.Add("error " + std::to_string(code)); };
  // Drops the lines from building the video, so that only the getters called during the callbacks
  // remain.
  TakeCalls();
  JniObject double_ = StaticObject("com.zolapps.carp.video.ZolVideoManager", "last");
  ASSERT_TRUE(double_);
  for (const char* callback : {"onStart", "onPlayable", "onClick", "onCompleted", "onClose"})
    ASSERT_TRUE(double_.Call("fire", {std::string(callback)}));
  // The double flips the result's values as soon as the callback returns.
  ASSERT_TRUE(double_.Call("fireEnd", {true, false}));
  ASSERT_TRUE(double_.Call("fireError", {42}));
  EXPECT_TRUE(seen_.events.empty());
  // Checked before Frame: the getters have already run while no client event has been raised, so
  // the values are copied out during the callback and only the event waits.
  EXPECT_EQ(TakeCalls(), (Lines{"sdk: isSuccessfulView", "sdk: isCallToActionClicked", "sdk: getErrorCode"}));
  Frame();
  EXPECT_EQ(seen_.events, (Lines{"start", "playable", "click", "completed", "close", "end watched", "error 42"}));
  EXPECT_TRUE(seen_.allOnMainThread);
}

// Rating and sharing go through the UI thread, analytics straight from the caller. The DrainUi
// between the two groups fixes the order of the lines. Scores and times given as whole numbers
// arrive in Java as floating point, so 12 is recorded as 12.0.
TEST_F(SdkBridgeTest, RatingAnalyticsAndShareCallTheirJavaClassesWithTheirArguments) {
  QorNative::Social::ZolSocial::Instance()->ShowRatingDialog();
  ZOL::ZolShare::ShareScreenShot("/data/screencapture1.png");
  DrainUi();
  auto* analytics = QorNative::Analytics::ZolAnalytics::Instance();
  analytics->Report("start");
  analytics->Report("skin", "7");
  analytics->HighestLevel(3);
  analytics->LevelStart(4);
  analytics->HighestScore(12);
  analytics->LevelFail(2, 30);
  analytics->LevelComplete(5, 61);
  EXPECT_EQ(TakeCalls(),
            (Lines{"ui: setFirstShowTime(0)", "ui: showRatingDialogUntilPermit(current activity)",
                   "ui: shareScreenShot(current activity, /data/screencapture1.png)", "main: customerEvent(start)",
                   "main: customerEvent(skin, 7)", "main: highestLevel(3)", "main: levelStart(4)",
                   "main: highestScore(12.0)", "main: levelFail(2, 30.0)", "main: levelComplete(5, 61.0)"}));
}

// One call is made to fail in each of four places: banner, interstitial, video and analytics. The
// three ads turn the exception into their own error events, with -1 as the code where one is
// needed, and the video also reports a close. The analytics failure raises no client event and
// shows only in the log.
TEST_F(SdkBridgeTest, AJavaExceptionIsClearedLoggedOnceAndSeenAsAFailedLoad) {
  Static("tagalong.sdkdouble.Failures", "fail", {std::string("banner.load")});
  Static("tagalong.sdkdouble.Failures", "fail", {std::string("interstitial.show")});
  Static("tagalong.sdkdouble.Failures", "fail", {std::string("video.playCarp")});
  Static("tagalong.sdkdouble.Failures", "fail", {std::string("analytics.customerEvent")});
  ZOL::BannerAd banner(1001, ZOL::AdPosition::Bottom);
  ZOL::InterstitialAd ad(1002);
  ZOL::VideoAd video(1003);
  banner.BannerAdError = [&](const std::string& m) { seen_.Add("banner error " + m); };
  ad.InterstitialAdShowError = [&](int code) { seen_.Add("show error " + std::to_string(code)); };
  video.VideoAdError = [&](int code) { seen_.Add("video error " + std::to_string(code)); };
  video.VideoAdClose = [&] { seen_.Add("video close"); };
  DrainUi();
  // Taken after the ads are built, so only warnings from the failing calls are counted.
  const int warnings = Log::Count(LogLevel::Warning);
  // Two rounds tell events from log lines: the client hears of every failure, 4 events a round and
  // 8 in all, while the 8 failing calls log just 4 warnings.
  for (int i = 0; i < 2; ++i) {
    banner.LoadAd();
    ad.ShowAd();
    video.PlayAdVideo();
    QorNative::Analytics::ZolAnalytics::Instance()->Report("start");
    DrainUi();
    Frame();
  }
  EXPECT_EQ(seen_.events,
            (Lines{"banner error java exception in load", "show error -1", "video error -1", "video close",
                   "banner error java exception in load", "show error -1", "video error -1", "video close"}));
  EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, 4);  // one line per failing call site
  // The VM is still usable: nothing was left pending.
  banner.Show();
  // The call has to arrive in Java: an exception left pending from the rounds above would get in
  // its way.
  EXPECT_EQ(TakeCalls().back(), "main: show");
}

TEST_F(SdkBridgeTest, ARewardedVideoThroughTheFacadeRewardsWhenWatchedToTheEnd) {
  // Drops any configuration left in this process before the facade is initialised; the same call
  // at the end leaves none behind for other tests.
  SdkConfig::Destroy();
  auto* ads = QorNative::Ads::ZolAdManager::Instance();
  ads->Init();
  DrainUi();
  // Init has the video built on the UI thread, so the newest double is the facade's own, available
  // once DrainUi returns.
  JniObject video = StaticObject("com.zolapps.carp.video.ZolVideoManager", "last");
  ASSERT_TRUE(video);
  EXPECT_FALSE(ads->IsRewardVideoReady());
  Static("tagalong.sdkdouble.VideoDouble", "setPlayable", {true});
  ASSERT_TRUE(ads->IsRewardVideoReady());
  // Gets one entry per answer, so the final comparison also catches a reward callback that runs
  // twice or not at all.
  std::vector<bool> rewarded;
  ads->ShowRewardVideoAd([&](bool r) { rewarded.push_back(r); });
  DrainUi();
  for (const char* callback : {"onStart", "onCompleted", "onClose"})
    ASSERT_TRUE(video.Call("fire", {std::string(callback)}));
  Frame();
  ads->ShowRewardVideoAd([&](bool r) { rewarded.push_back(r); });
  DrainUi();
  // The same sequence without onCompleted, so the second answer is false. The end callback is
  // fired in neither showing: completion before the close is what decides the reward here.
  for (const char* callback : {"onStart", "onClose"}) ASSERT_TRUE(video.Call("fire", {std::string(callback)}));
  Frame();
  EXPECT_EQ(rewarded, (std::vector<bool>{true, false}));
  Static("tagalong.sdkdouble.VideoDouble", "setPlayable", {false});
  SdkConfig::Destroy();
}

}  // namespace
