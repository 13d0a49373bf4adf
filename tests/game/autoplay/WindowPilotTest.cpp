/*
 * Checks that WindowPilot presses a window's button through injected pointer input, and when it
 * must hold back. Each test builds a UI root with a window, adds a pilot and runs frames; the
 * waits are built from the pilot's own readSeconds and retrySeconds, so they follow if those
 * change. A press goes from the pilot into Input, is read at the start of a frame and reaches the
 * button's listener, which counts it.
 */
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

// A window of type W under `root` with one pressable button named `name`; `clicks` counts its presses.
// The window wakes with its button, as a layout wakes.
template <class W>
void AddWindowWithButton(uitest::UiWorld& world, GameObject* root, const char* name, int& clicks) {
  GameObject* window = world.Ui("Window", root);
  window->SetActive(false);
  GameObject* button = world.Ui(name, window);
  button->GetComponent<RectTransform>()->sizeDelta = Vector2(400, 160);
  button->AddComponent<Image>()->raycastTarget = true;
  // The listener keeps a reference, so the counter must live as long as frames can press the
  // button.
  button->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  window->AddComponent<W>();
  window->SetActive(true);
  // Starts the pointer afresh, so a press counted later comes from the frames the test runs.
  Input::Reset();
}

// Frames as the launcher runs them: the injected pointer is read at the start of each.
void RunFor(uitest::UiWorld& world, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
    Input::BeginFrame();
    world.engine.Tick(1.0f / 60.0f);
  }
}

TEST(WindowPilotTest, AsksForTheExtraTimeVideoOnceAndWaitsWhileItPlays) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  ScriptedAds ads;  // a video still playing: it never answers while the test looks
  ads.answer = ScriptedAds::Answer::Never;
  world.engine.services().Provide<QorNative::Ads::IADManager>(&ads);
  GameObject* root = world.Ui("UIRoot");
  root->AddComponent<UIManager>();
  int clicks = 0;
  AddWindowWithButton<UIPopExtraTime>(world, root, "video", clicks);

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  EXPECT_EQ(pilot->WantedButton(), "video");
  // Long enough for six more tries, so a pilot that did not wait for the answer would press again.
  RunFor(world, pilot->readSeconds + 6 * pilot->retrySeconds);
  EXPECT_EQ(clicks, 1) << "one press, then a wait for the video's answer";
  EXPECT_EQ(ads.videos, 1);
}

}  // namespace

TEST(WindowPilotTest, WaitsWhileASimulatedAdCoversTheGame) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  GameObject* root = world.Ui("UIRoot");
  root->AddComponent<UIManager>();
  int clicks = 0;
  AddWindowWithButton<UIGamePaused>(world, root, "close", clicks);
  bool adClosed = false;
  AdSimulator::Instance()->OpenInterstitial([&] { adClosed = true; });

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  // Leaves time for a first press and three retries, none of which may happen while the ad is
  // open.
  RunFor(world, pilot->readSeconds + 3 * pilot->retrySeconds);
  EXPECT_EQ(clicks, 0) << "no press lands on the ad";
  EXPECT_FALSE(adClosed) << "closing ads is the viewer's part, not the pilot's";

  AdSimulator::Instance()->PressInterstitialClose();
  // Allows for a full reading wait, with 0.2 s on top for the press and release to pass through.
  RunFor(world, pilot->readSeconds + 0.2f);
  EXPECT_EQ(clicks, 1) << "the window below gets its press once the ad is gone";
}

TEST(WindowPilotTest, PressesNothingWhileTheTouchBlockerIsUp) {
  Screen::SetSize(540, 960);
  uitest::UiWorld world;
  GameObject* root = world.Ui("UIRoot");
  root->SetActive(false);
  GameObject* lock = world.Ui("Lock", root);
  auto* ui = root->AddComponent<UIManager>();
  // The root stays off until the lock object is assigned, so UIManager wakes with it in place.
  ui->mUILockMask = lock;
  root->SetActive(true);
  int clicks = 0;
  AddWindowWithButton<UIGamePaused>(world, root, "close", clicks);
  ui->LockUserTouch(true);

  auto* pilot = GameObject::Create("Pilot")->AddComponent<WindowPilot>();
  RunFor(world, pilot->readSeconds + 3 * pilot->retrySeconds);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(pilot->WantedButton(), "") << "nothing can be pressed under the blocker";
  ui->LockUserTouch(false);
  RunFor(world, pilot->readSeconds + 0.2f);
  EXPECT_EQ(clicks, 1);
}
