#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/WindowPilot.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/BaseAdManager.h"
#include "tests/integration/HeadlessSession.h"
#include "tests/support/RecordingAnalytics.h"

using namespace engine;

namespace {

// Two matches in one process, the automatic player at the windows: it takes the extra time in
// the first match and declines it in the second; a match may also end in defeat.
TEST(EndWindowsFlow, TwoMatchesRunThroughThePauseTheOfferAndTheResultToTheHomeScreen) {
  RecordingAnalytics analytics;
  std::vector<OrderedJson> lines;
  {
    HeadlessSession session("end-windows", 1);
    session.engine().services().Provide<QorNative::Analytics::IAnalytics>(&analytics);
    // Videos always watched to the end, as the local ad stand-in answers them.
    session.engine().services().Provide<QorNative::Ads::IADManager>(QorNative::Ads::BaseAdManager::Instance());
    HeadlessMatchOptions options;
    options.matches = 2;
    options.seed = 11;
    options.autostart = true;
    WindowPilot* pilot = AutoPlayer::Spawn()->GetComponent<WindowPilot>();
    ASSERT_NE(pilot, nullptr);
    HeadlessMatchRunner runner(options, [](const std::string&) {});
    runner.BeforeFirstScene();
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
    for (int frame = 0; frame < 60 * 60 * 20 && !runner.finished(); ++frame) {
      pilot->takeExtraTime = runner.lines().empty();
      session.Frame(runner);
    }
    ASSERT_TRUE(runner.finished());
    ASSERT_EQ(runner.status(), 0);
    lines = runner.lines();
    const GameSave::SaveData& save = GameSave::Data();
    ASSERT_EQ(lines.size(), 2u);
    int coins = 0;
    for (const auto& line : lines) coins += line["coins"].get<int>();
    if (lines[0]["result"] == "complete" && lines[1]["result"] == "complete") {
      EXPECT_EQ(save.level, 2);
    }
    EXPECT_EQ(save.playCount, 2);
    EXPECT_EQ(save.gold, coins);
    // The home screen's rank bar took the first match's experience onto the bar between the
    // matches; the last match's waits for the next home screen.
    EXPECT_EQ(save.expAdd, lines[1]["expAdd"].get<int>());
    EXPECT_GT(save.exp + save.userRank, 0);
    // What the result window saved is on the device too.
    const std::string stored = Prefs::GetString("gameGameSave+SaveData");
    EXPECT_NE(stored.find("\"playCount\":2"), std::string::npos) << stored;
  }
  for (const auto& line : lines) {
    SCOPED_TRACE(line.dump());
    if (line["result"] != "complete") continue;  // a defeat ends before the clock
    EXPECT_GE(line["place"].get<int>(), 1);
    EXPECT_LE(line["place"].get<int>(), 10);
    EXPECT_GT(line["expAdd"].get<int>(), 0);
    EXPECT_EQ(line["coins"], line["teams"][line["place"].get<int>() - 1]["childCount"]);
  }
  // Whichever way each match ended, its windows agree with it: a defeat has no offer and a place
  // behind the teams still in; a finished match took (first) or declined (second) the offer.
  int pauses = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const OrderedJson& line = lines[i];
    SCOPED_TRACE(line.dump());
    const double seconds = line["simSeconds"].get<double>();
    if (seconds > 62.0) ++pauses;
    if (line["result"] == "failed") {
      // No offer before a defeat, unless the defeat came in the extra time the first match took.
      EXPECT_TRUE(line["extraTime"] == "none" || (i == 0 && line["extraTime"] == "taken"));
      EXPECT_EQ(line["expAdd"], 1);
      EXPECT_EQ(line["coins"], 0);
      continue;
    }
    EXPECT_EQ(line["extraTime"], i == 0 ? "taken" : "declined");
    if (i == 0) {
      EXPECT_GT(seconds, 150.0);  // 121 s, the pause, the offer, 30 s more
    } else {
      EXPECT_LT(seconds, 135.0);
    }
  }
  EXPECT_EQ(analytics.Count("continue"), pauses);  // every match that reached half time was resumed
  EXPECT_LE(analytics.Count("extratime"), 1);      // at most the first match asked for a video
  const auto completes =
      std::count_if(lines.begin(), lines.end(), [](const OrderedJson& l) { return l["result"] == "complete"; });
  EXPECT_EQ(analytics.Count("finish"), completes);  // one result window per finished match
}

}  // namespace
