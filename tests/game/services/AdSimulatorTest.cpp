/*
 * Runs the ad manager on top of the simulated ad bridges and plays the viewer's part by clicking
 * the simulator's own buttons. Set-up installs the user interface and the bridges, initialises the
 * manager and waits out the first loading time, so each fixture test begins with a video and an
 * interstitial ready. Time moves only through the helper frames, which lets tests step through
 * loading, countdowns and automatic closing. A last test checks the simulator's texts in each
 * language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiAll.h"
#include "game/services/SdkBridges.h"
#include "game/services/SdkConfig.h"
#include "game/services/ZolAdManager.h"
#include "game/services/sim/AdSimulator.h"
#include "game/services/sim/AdSimulatorConfig.h"
#include "game/services/sim/AdSimulatorTexts.h"

using namespace engine;
using QorNative::Ads::ZolAdManager;

namespace {

// The SDK facade over the simulator's bridges, headless: layout and clicks run, nothing draws.
class AdSimulatorTest : public ::testing::Test {
 protected:
  // Time, input and both configurations are reset first, as they are shared by the process. The
  // screen gets a fixed size before the interface is installed, so button positions do not depend
  // on the machine.
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Screen::SetSize(540, 960);
    SdkConfig::Destroy();
    AdSimulatorConfig::Destroy();
    UiSystem::Install(engine_);
    ASSERT_NE(SdkBridges::Install(engine_, SdkBridgeKind::Simulator), nullptr);
    ads_ = ZolAdManager::Instance();
    ads_->Init();
    Run(AdSimulatorConfig::Instance().loadSeconds + 0.1f);  // the first video and interstitial are ready
  }
  void TearDown() override {
    // A static switch, so it would otherwise stay on for later tests.
    AdSimulator::autoWatch = false;
    SdkConfig::Destroy();
    AdSimulatorConfig::Destroy();
    Input::Reset();
  }
  // Input injected before this call is handled by the tick inside it, which is what Click relies
  // on.
  void Frame(float dt = 0.1f) {
    Input::BeginFrame();
    engine_.Tick(dt);
  }
  // Steps of 0.1 seconds. Rounding in the float sum can add a frame, so callers wait with a margin
  // instead of counting on an exact number.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) Frame();
  }
  // A click as the player makes it, at the centre of the button on the screen.
  void Click(Button* button) {
    ASSERT_NE(button, nullptr);
    // A button that is hidden, itself or through a parent, could not be clicked by a player, so
    // the helper refuses it.
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    Vector3 c[4];
    button->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
    const Vector2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    Frame();
  }
  AdSimulator* sim() { return AdSimulator::Existing(); }

  Engine engine_;
  ZolAdManager* ads_ = nullptr;
};

// Three viewings in a row: closed early after 3 seconds, skipped to the end, and left to run out.
// They must give false, true and true.
TEST_F(AdSimulatorTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  std::vector<bool> rewarded;
  // Both checks end only this lambda when they fail, not the whole test.
  auto offer = [&] {
    ASSERT_TRUE(ads_->IsRewardVideoReady());
    ads_->ShowRewardVideoAd([&](bool r) { rewarded.push_back(r); });
    ASSERT_TRUE(sim()->videoOpen());
  };
  offer();
  Run(3.0f);
  Click(sim()->videoCloseButton());  // "close early"
  EXPECT_FALSE(sim()->videoOpen());

  Run(AdSimulatorConfig::Instance().loadSeconds + 0.1f);  // the next video loads
  offer();
  Click(sim()->watchToTheEndButton());
  EXPECT_TRUE(sim()->videoOpen());  // the reward is earned; the player closes it
  Click(sim()->videoCloseButton());

  Run(AdSimulatorConfig::Instance().loadSeconds + 0.1f);
  offer();
  Run(AdSimulatorConfig::Instance().videoSeconds + 0.2f);  // the countdown runs out by itself
  // Once the countdown is over there is nothing left to skip, so the button goes away while the
  // video stays open for closing.
  EXPECT_FALSE(sim()->watchToTheEndButton()->gameObject()->activeSelf());
  Click(sim()->videoCloseButton());
  EXPECT_EQ(rewarded, (std::vector<bool>{false, true, true}));
}

// The first video is used up just to reach the state in which its successor is still loading.
TEST_F(AdSimulatorTest, AVideoNotLoadedYetIsLoadedInsteadAndTheCallerWaits) {
  ads_->ShowRewardVideoAd([](bool) {});
  Click(sim()->watchToTheEndButton());
  Click(sim()->videoCloseButton());
  int calls = 0;
  ads_->ShowRewardVideoAd([&](bool) { ++calls; });  // the next one is still loading
  EXPECT_FALSE(sim()->videoOpen());
  Run(AdSimulatorConfig::Instance().loadSeconds + 0.1f);
  // The early request is not kept for later: when loading ends, no video opens and the callback
  // has not run. The caller has to ask again.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ads_->IsRewardVideoReady());
}

TEST_F(AdSimulatorTest, AnInterstitialCoversTheScreenUntilClosedAndTheBannerWaitsForIt) {
  ads_->ShowBannerAd();
  Run(AdSimulatorConfig::Instance().loadSeconds + 0.1f);
  ASSERT_TRUE(sim()->bannerVisible());
  int closed = 0;
  ads_->ShowFullscreenAd([&] { ++closed; });
  ASSERT_TRUE(sim()->interstitialOpen());
  EXPECT_TRUE(ads_->isShowingInterstitialAD);
  // Hiding and then showing leaves "show" as the last wish. The banner stays covered for now and
  // returns when the interstitial closes.
  ads_->HideBannerAd();
  ads_->ShowBannerAd();  // under the interstitial: remembered
  EXPECT_FALSE(sim()->bannerVisible());
  Click(sim()->interstitialCloseButton());
  EXPECT_FALSE(sim()->interstitialOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(sim()->bannerVisible());

  // The caller is released at once although nothing was shown, so a flow waiting on this callback
  // cannot get stuck.
  ads_->ShowFullscreenAd([&] { ++closed; });  // the refill is not ready yet: a show error releases the caller
  EXPECT_FALSE(sim()->interstitialOpen());
  EXPECT_EQ(closed, 2);
}

TEST_F(AdSimulatorTest, TheSimulatedViewerWatchesEveryVideoToTheEndAndClosesInterstitials) {
  AdSimulator::autoWatch = true;
  std::vector<bool> rewarded;
  ads_->ShowRewardVideoAd([&](bool r) { rewarded.push_back(r); });
  // Long enough for the full countdown, the automatic closing delay and a small margin. Nothing is
  // clicked.
  Run(AdSimulatorConfig::Instance().videoSeconds + AdSimulator::kAutoCloseSeconds + 0.5f);
  EXPECT_FALSE(sim()->videoOpen());
  EXPECT_EQ(rewarded, (std::vector<bool>{true}));
  int closed = 0;
  // This interstitial has been ready since set-up, so no loading wait is needed before it.
  ads_->ShowFullscreenAd([&] { ++closed; });
  Run(AdSimulator::kAutoCloseSeconds + 0.5f);
  EXPECT_EQ(closed, 1);
}

// A translation equal to the English text counts as missing, and an unknown code such as XX must
// fall back to English.
TEST(AdSimulatorTextsTest, EveryTextExistsInAllTenLanguages) {
  const char* codes[] = {"EN", "ZH", "TW", "RU", "ES", "PT", "FR", "DE", "JP", "KO"};
  for (int k = 0; k < AdSimulatorTexts::KeyCount; ++k) {
    const auto key = static_cast<AdSimulatorTexts::Key>(k);
    const std::string english = AdSimulatorTexts::Get(key, "EN");
    for (const char* code : codes) {
      const std::string text = AdSimulatorTexts::Get(key, code);
      EXPECT_FALSE(text.empty()) << k << " " << code;
      if (std::string(code) != "EN") {
        EXPECT_NE(text, english) << k << " " << code;
      }
    }
    EXPECT_EQ(AdSimulatorTexts::Get(key, "XX"), english);
  }
  // The placeholder for the number has to survive translation, or the countdown could not be
  // filled in.
  EXPECT_NE(AdSimulatorTexts::Get(AdSimulatorTexts::RewardIn, "JP").find("{0}"), std::string::npos);
}

}  // namespace
