#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/autoplay/WindowPilot.h"
#include "game/services/IADManager.h"
#include "game/services/sim/AdSimulator.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/screens/UIGamePaused.h"
#include "game/ui/screens/UIPopExtraTime.h"
#include "tests/game/ui/UiWorld.h"
#include "tests/support/ScriptedAds.h"

using namespace engine;

namespace {

TEST(WindowPilotTest, AsksForTheExtraTimeVideoOnceAndWaitsWhileItPlays) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  ScriptedAds ads;  // a video still playing: it never answers while the test looks
  ads.answer = ScriptedAds::Answer::Never;
  world.engine.services().Provide<QorNative::Ads::IADManager>(&ads);
  GameObject* root = world.Ui("UIRoot");
  root->AddComponent<UIManager>();
  GameObject* window = world.Ui("Offer", root);
  window->SetActive(false);  // woken with its button, as a layout wakes
  GameObject* video = world.Ui("video", window);
  video->GetComponent<RectTransform>()->sizeDelta = Vector2(400, 160);
  video->AddComponent<Image>()->raycastTarget = true;
  auto* button = video->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  window->AddComponent<UIPopExtraTime>();
  window->SetActive(true);
  Input::Reset();

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  EXPECT_EQ(pilot->WantedButton(), "video");
  // Frames as the launcher runs them: the injected pointer is read at the start of each.
  for (float t = 0; t < pilot->readSeconds + 6 * pilot->retrySeconds; t += 1.0f / 60.0f) {
    Input::BeginFrame();
    world.engine.Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(clicks, 1) << "one press, then a wait for the video's answer";
  EXPECT_EQ(ads.videos, 1);
}

}  // namespace

TEST(WindowPilotTest, WaitsWhileASimulatedAdCoversTheGame) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  GameObject* root = world.Ui("UIRoot");
  root->AddComponent<UIManager>();
  GameObject* window = world.Ui("Pause", root);
  window->SetActive(false);
  GameObject* close = world.Ui("close", window);
  close->GetComponent<RectTransform>()->sizeDelta = Vector2(400, 160);
  close->AddComponent<Image>()->raycastTarget = true;
  int clicks = 0;
  close->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  window->AddComponent<UIGamePaused>();
  window->SetActive(true);
  Input::Reset();
  bool adClosed = false;
  AdSimulator::Instance()->OpenInterstitial([&] { adClosed = true; });

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      Input::BeginFrame();
      world.engine.Tick(1.0f / 60.0f);
    }
  };
  run(pilot->readSeconds + 3 * pilot->retrySeconds);
  EXPECT_EQ(clicks, 0) << "no press lands on the ad";
  EXPECT_FALSE(adClosed) << "closing ads is the viewer's part, not the pilot's";

  AdSimulator::Instance()->PressInterstitialClose();
  run(pilot->readSeconds + 0.2f);
  EXPECT_EQ(clicks, 1) << "the window below gets its press once the ad is gone";
}

TEST(WindowPilotTest, PressesNothingWhileTheTouchBlockerIsUp) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  GameObject* root = world.Ui("UIRoot");
  root->SetActive(false);
  GameObject* lock = world.Ui("Lock", root);
  auto* ui = root->AddComponent<UIManager>();
  ui->mUILockMask = lock;
  root->SetActive(true);
  GameObject* window = world.Ui("Pause", root);
  window->SetActive(false);
  GameObject* close = world.Ui("close", window);
  close->GetComponent<RectTransform>()->sizeDelta = Vector2(400, 160);
  close->AddComponent<Image>()->raycastTarget = true;
  int clicks = 0;
  close->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  window->AddComponent<UIGamePaused>();
  window->SetActive(true);
  Input::Reset();
  ui->LockUserTouch(true);

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      Input::BeginFrame();
      world.engine.Tick(1.0f / 60.0f);
    }
  };
  run(pilot->readSeconds + 3 * pilot->retrySeconds);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(pilot->WantedButton(), "") << "nothing can be pressed under the blocker";
  ui->LockUserTouch(false);
  run(pilot->readSeconds + 0.2f);
  EXPECT_EQ(clicks, 1);
}
