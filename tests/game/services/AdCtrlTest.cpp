/*
 * Checks two scene components that sit between the user interface and the ad service. The banner
 * place requests or hides the banner as it is enabled and disabled; the video button reports its
 * tag, asks for a video and raises its reward event only if the answer says it was watched. The
 * recording service never answers by itself, so the test decides when and how a video ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UiAll.h"
#include "game/services/BannerAdCtrl.h"
#include "game/services/IADManager.h"
#include "game/services/IAnalytics.h"
#include "game/services/RewardVideoAdCtrl.h"
#include "tests/support/RecordingAnalytics.h"

using namespace engine;
using namespace QorNative;

namespace {

// A facade that records the banner requests and keeps the video callback for the test to answer.
struct RecordingAds : Ads::IADManager {
  std::vector<std::string> calls;
  std::function<void(bool)> videoClosed;
  void Init() override {}
  void LoadBannerAd() override {}
  void LoadFullscreenAd() override {}
  void LoadRewardVideoAd() override {}
  void ShowBannerAd() override { calls.push_back("show banner"); }
  void HideBannerAd() override { calls.push_back("hide banner"); }
  void ShowFullscreenAd() override {}
  void ShowFullscreenAd(std::function<void()>) override {}
  void ShowRewardVideoAd() override {}
  // Stored instead of called, and it stays stored after use, so a test can answer even after the
  // button is gone.
  void ShowRewardVideoAd(std::function<void(bool)> c) override { videoClosed = std::move(c); }
  bool IsRewardVideoReady() override { return true; }
};

// The services are registered before a test creates a component that looks them up.
class AdCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.services().Provide<Ads::IADManager>(&ads_);
    engine_.services().Provide<Analytics::IAnalytics>(&analytics_);
  }
  Engine engine_;
  RecordingAds ads_;
  RecordingAnalytics analytics_;
};

TEST_F(AdCtrlTest, TheBannerPlaceIsInvisibleAndTheBannerShowsWhileItIsEnabled) {
  GameObject* go = CreateUiObject("BannerPlace", nullptr);
  auto* image = go->AddComponent<Image>();
  go->AddComponent<Ads::BannerAdCtrl>();
  EXPECT_EQ(image->color.a, 0.0f);
  go->SetActive(false);
  go->SetActive(true);
  // The first request comes from adding the component to an active object, the other two from
  // switching the object off and on.
  EXPECT_EQ(ads_.calls, (std::vector<std::string>{"show banner", "hide banner", "show banner"}));
}

TEST_F(AdCtrlTest, AVideoButtonReportsItsTagAndRewardsOnlyAWatchedVideo) {
  auto* ctrl = GameObject::Create("DoubleReward")->AddComponent<Ads::RewardVideoAdCtrl>();
  ctrl->adTag = "double_reward";
  int rewards = 0;
  ctrl->onGetRewarded.AddListener([&] { ++rewards; });
  // The unwatched video comes first, so a reward given for it would make the total 2.
  for (bool watched : {false, true}) {
    ctrl->PlayAd();
    ASSERT_TRUE(ads_.videoClosed);
    ads_.videoClosed(watched);
  }
  // The tag is reported for each press, whether or not the video was watched.
  EXPECT_EQ(analytics_.reports, (std::vector<std::string>{"double_reward", "double_reward"}));
  EXPECT_EQ(rewards, 1);

  ctrl->PlayAd();
  // Destroyed at once, so the callback below arrives when its component no longer exists, as when
  // the player leaves the screen during a video.
  Object::DestroyImmediate(ctrl->gameObject());
  ads_.videoClosed(true);  // its screen is gone: nothing to reward, nothing breaks
  EXPECT_EQ(rewards, 1);
}

}  // namespace
