#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/Core.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "tests/integration/HeadlessSession.h"

using namespace engine;

namespace {

// Where one leader stood over the last second of match time.
struct Track {
  Ref<PlayerAgent> leader;
  std::deque<std::pair<float, Vector3>> samples;  // (match time, ground position)
  float fastest = 0.0f;                           // metres per second over a whole second
};

Vector3 Ground(Vector3 v) {
  v.y = 0.0f;
  return v;
}

// Every leader, watched from outside as a player sees it, covers no more ground in a second than
// its speed allows, whatever the frame time: nothing (its own navigation obstacle, say) may shove
// it along faster than it runs.
class LeaderSpeed : public ::testing::TestWithParam<float> {};

TEST_P(LeaderSpeed, EveryLeaderKeepsToItsSpeedOverSecondsOfASeededMatch) {
  const float frameSeconds = GetParam();
  HeadlessSession session("speed", /*engineSeed=*/1);
  HeadlessMatchOptions options;
  options.matches = 1;
  options.seed = 7;
  options.autostart = true;
  AutoPlayer::Spawn();
  HeadlessMatchRunner runner(options, [](const std::string&) {});
  runner.BeforeFirstScene();
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));

  std::map<int, Track> tracks;  // by team id
  float matchTime = 0.0f;
  const int frames = static_cast<int>(45.0f / frameSeconds);
  for (int frame = 0; frame < frames && runner.lines().empty(); ++frame) {
    session.Frame(runner, frameSeconds);
    const LevelManager* level = LevelManager::Instance();
    if (!level || !level->GameReady || level->isPaused) {
      tracks.clear();  // a pause or the start may move leaders by hand; watch afresh
      continue;
    }
    matchTime += frameSeconds;
    for (auto& ref : AgentManager::Instance()->leaderList) {
      PlayerAgent* leader = ref.get();
      if (!leader || leader->isDeath) continue;
      Track& t = tracks[leader->teamId()];
      if (t.leader.get() != leader) t = Track{Ref<PlayerAgent>(leader), {}, 0.0f};
      t.samples.emplace_back(matchTime, Ground(leader->transform()->position()));
      while (t.samples.size() > 1 && t.samples.back().first - t.samples[1].first >= 1.0f) t.samples.pop_front();
      const float span = t.samples.back().first - t.samples.front().first;
      if (span >= 1.0f - 1e-3f)
        t.fastest = std::max(t.fastest, Vector3::Distance(t.samples.front().second, t.samples.back().second) / span);
    }
  }
  ASSERT_GE(matchTime, 30.0f) << "the match ran";
  int watched = 0;
  for (const auto& [team, t] : tracks) {
    const PlayerAgent* leader = t.leader.get();
    if (!leader) continue;
    ++watched;
    // A little over the speed: the crowd's separation and a car's shove may nudge a leader.
    EXPECT_LE(t.fastest, leader->speed * 1.1f) << "team " << team << " at frame time " << frameSeconds;
    EXPECT_GT(t.fastest, leader->speed * 0.3f) << "team " << team << " hardly moved";
  }
  EXPECT_GE(watched, 5) << "leaders to watch";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, LeaderSpeed, ::testing::Values(1.0f / 60.0f, 1.0f / 144.0f));

}  // namespace
