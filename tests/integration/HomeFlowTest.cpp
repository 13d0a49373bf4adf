/*
 * Plays the game from its home screen with no display and checks what the start, start+10 and
 * skins buttons lead to. The tests build a HeadlessSession, then a match runner, then load the
 * GameMini scene; the session has to come first, because it resets the save data and the event
 * bus. From there game time passes only through session.Frame, 1/60 s a call, so waiting for an
 * animation or a timed upgrade means looping over frames. Results are read from the managers'
 * singletons and from GameSave.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "game/autoplay/WindowPilot.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/services/IADManager.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/skins/UISkinShop.h"
#include "game/world/CameraManager.h"
#include "tests/integration/HeadlessSession.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/ScriptedAds.h"

using namespace engine;

namespace {

// Null both when there is no UI manager and when the home screen is not open, so a test can use it
// to check for either opening or closing.
UIHome* OpenHome() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->FindOpenWindow<UIHome>() : nullptr;
}

// Matches the game object's name exactly and takes the first hit; null when no button has that
// name.
Button* HomeButton(UIHome* home, const std::string& name) {
  for (Button* b : home->gameObject()->GetComponentsInChildren<Button>(true))
    if (b->gameObject()->name() == name) return b;
  return nullptr;
}

// A missing level manager counts as no match, so this can be asked at any point of a test.
bool MatchRunning() {
  const LevelManager* level = LevelManager::Instance();
  return level && level->GameReady;
}

TEST(HomeFlow, AutostartClicksTheHomeScreensStartButtonAndTheHomeScreenCloses) {
  HeadlessSession session("home-autostart", 1);
  HeadlessMatchOptions options;
  options.autostart = true;
  options.seed = 3;
  HeadlessMatchRunner runner(options, [](const std::string&) {});
  runner.BeforeFirstScene();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
  session.Frame(runner);
  UIHome* home = OpenHome();
  ASSERT_NE(home, nullptr) << "the scene opens on the home screen";
  Button* start = HomeButton(home, "start");
  ASSERT_NE(start, nullptr);
  int clicks = 0;
  // Counts presses on the button itself: a match begun by any other route would leave this at 0
  // and fail the check below.
  start->onClick.AddListener([&] { ++clicks; });
  EXPECT_FALSE(MatchRunning()) << "nothing starts before the click";

  // The rank bar holds every touch while it fills; the pilot presses again until start takes it.
  for (int frame = 0; frame < 300 && !MatchRunning(); ++frame) session.Frame(runner);
  EXPECT_TRUE(MatchRunning());
  EXPECT_EQ(clicks, 1) << "the match began through the button";
  EXPECT_EQ(GameSave::Data().playCount, 1);
  WindowPilot* pilot = WindowPilot::Find();
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(pilot->pressStart);
  EXPECT_FALSE(pilot->pressEndWindows) << "without the automatic player it only starts matches";

  // One more second of frames gives the closing animation time to end, and gives the pilot 60
  // chances to press start a second time.
  for (int frame = 0; frame < 60; ++frame) session.Frame(runner);
  EXPECT_EQ(OpenHome(), nullptr) << "the home screen closed through its animation";
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GameSave::Data().playCount, 1) << "one start, however long the pilot looks";
}

TEST(HomeFlow, StartBiggerGivesTenFollowersAndStartsOnlyWhenTheVideoWasWatched) {
  using Answer = ScriptedAds::Answer;
  // The answer the scripted video gives, and whether the match should then start.
  struct Case {
    Answer answer;
    bool starts;
  };
  // Each case gets a session of its own, so the play count starts from fresh save data and is 1 or
  // 0 at the end, whatever the case before it did.
  for (const Case c : {Case{Answer::Watched, true}, Case{Answer::Refused, false}, Case{Answer::Never, false}}) {
    HeadlessSession session("home-bigger", 1);
    ScriptedAds videos;
    videos.answer = c.answer;
    session.engine().services().Provide<QorNative::Ads::IADManager>(&videos);
    HeadlessMatchRunner runner({}, [](const std::string&) {});
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
    for (int frame = 0; frame < 60; ++frame) session.Frame(runner);  // the start-bigger upgrade lands at 0.5 s
    UIHome* home = OpenHome();
    ASSERT_NE(home, nullptr);
    PlayerAgent* leader = AgentManager::Instance()->playerLeader.get();
    ASSERT_NE(leader, nullptr);
    // Read after the upgrade has landed and before the press, so that the difference is the gift
    // alone.
    const int before = leader->amount;

    HomeButton(home, "start+10")->Press();
    HomeButton(home, "start+10")->Press();  // a second press while the first video is out
    session.Frame(runner);
    // A refused video can be asked for again; one on its way or a match on its way cannot.
    EXPECT_EQ(videos.videos, c.answer == Answer::Refused ? 2 : 1);
    EXPECT_EQ(MatchRunning(), c.starts);
    const int given = c.starts ? UIHome::kStartBiggerFollowers : 0;
    EXPECT_EQ(leader->amount, before + given) << "ten followers for a watched video, none otherwise";
    EXPECT_EQ(GameSave::Data().playCount, c.starts ? 1 : 0);
  }
}

// The camera offset is checked straight after the press and straight after the close, with no
// frame in between: it has to change within the call itself. The shop window is different and gets
// 60 frames to go away.
TEST(HomeFlow, TheSkinsButtonOpensTheShopWithTheCameraOnTheLeaderAndClosingItPutsTheCameraBack) {
  HeadlessSession session("home-skins", 1);
  RecordingAnalytics analytics;
  session.engine().services().Provide<QorNative::Analytics::IAnalytics>(&analytics);
  HeadlessMatchRunner runner({}, [](const std::string&) {});
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
  for (int frame = 0; frame < 120; ++frame) session.Frame(runner);
  UIHome* home = OpenHome();
  ASSERT_NE(home, nullptr);
  CameraManager* camera = CameraManager::Instance();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->offset, Vector3(0, -2, 0)) << "the home screen's view";

  HomeButton(home, "skins")->Press();
  UISkinShop* shop = UIManager::Instance()->FindOpenWindow<UISkinShop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(camera->offset, Vector3::zero);
  EXPECT_EQ(analytics.Count("skins"), 1);

  shop->OnButtonDown("close");
  EXPECT_EQ(camera->offset, Vector3(0, -2, 0));
  for (int frame = 0; frame < 60; ++frame) session.Frame(runner);
  EXPECT_EQ(UIManager::Instance()->FindOpenWindow<UISkinShop>(), nullptr);
  EXPECT_FALSE(MatchRunning());
}

}  // namespace
