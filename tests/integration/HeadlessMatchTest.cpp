#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Core.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/integration/HeadlessSession.h"

using namespace engine;

namespace {

struct Played {
  std::vector<std::string> printed;
  std::vector<OrderedJson> lines;
  OrderedJson finalState;
  int status = -1;
  bool finished = false;
};

// One whole headless run of the match scene, set up as the launcher sets up a headless run.
Played PlayHere(int seed, uint64_t engineSeed, int matches) {
  Played out;
  {
    HeadlessSession session("headless", engineSeed);
    HeadlessMatchOptions options;
    options.matches = matches;
    options.seed = seed;
    options.autostart = true;
    options.engineSeed = engineSeed;
    AutoPlayer::Spawn();
    HeadlessMatchRunner runner(options, [&](const std::string& line) { out.printed.push_back(line); });
    runner.BeforeFirstScene();
    if (!SceneManager::LoadSceneImmediate("GameMini")) out.printed.push_back("no scene");
    // Far more frames than the clock and the reload need; a stuck match fails through the runner.
    for (int frame = 0; frame < 60 * 60 * 20 * matches && !runner.finished(); ++frame) session.Frame(runner);
    out.finished = runner.finished();
    out.status = runner.status();
    out.lines = runner.lines();
    if (runner.finalState()) out.finalState = *runner.finalState();
  }
  return out;
}

// Each run in a process of its own, as two runs of the binary are: nothing the first run left in
// process-wide state can make the second one look repeatable, or not.
struct Running {
  pid_t child = -1;
  int output = -1;  // read end of the pipe the child reports through
};

Running Start(int seed, uint64_t engineSeed, int matches = 1) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    Played p = PlayHere(seed, engineSeed, matches);
    OrderedJson j = {{"printed", p.printed},
                     {"lines", p.lines},
                     {"finalState", p.finalState},
                     {"status", p.status},
                     {"finished", p.finished}};
    const std::string text = j.dump();
    for (size_t at = 0; at < text.size();) {
      ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  return {child, fds[0]};
}

Played Finish(const Running& run) {
  Played out;
  if (run.child < 0) return out;
  std::string text;
  char buf[65536];
  for (ssize_t n; (n = ::read(run.output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(run.output);
  int wstatus = 0;
  ::waitpid(run.child, &wstatus, 0);
  OrderedJson j = OrderedJson::parse(text, nullptr, false);
  if (j.is_discarded()) return out;
  out.printed = j["printed"].get<std::vector<std::string>>();
  for (const auto& l : j["lines"]) out.lines.push_back(l);
  out.finalState = j["finalState"];
  out.status = j["status"];
  out.finished = j["finished"];
  return out;
}

Played Play(int seed, uint64_t engineSeed, int matches = 1) { return Finish(Start(seed, engineSeed, matches)); }

TEST(HeadlessMatchTest, AWholeMatchFromAFixedSeedPlaysToItsEnd) {
  Played run = Play(42, 7);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.printed.size(), 1u);
  const OrderedJson line = OrderedJson::parse(run.printed[0]);
  EXPECT_EQ(line.dump(), run.lines.at(0).dump());
  EXPECT_EQ(line["match"], 1);
  EXPECT_EQ(line["seed"], 42);
  // The clock runs out (complete) unless the player's leader is eaten or caught first (failed).
  if (line["result"] == "complete") {
    EXPECT_TRUE(line["killedBy"].is_null());
    EXPECT_GE(line["simSeconds"].get<double>(), 121.0);
  } else {
    EXPECT_EQ(line["result"], "failed");
    // Another team's id, or the player's own 0 when the ring or the police took the leader.
    EXPECT_GE(line["killedBy"].get<int>(), 0);
    EXPECT_LE(line["killedBy"].get<int>(), 9);
    EXPECT_LT(line["simSeconds"].get<double>(), 121.0 + 30.0);
  }
  EXPECT_GT(line["pedestriansRegistered"].get<int>(), 200);
  EXPECT_GT(line["carsCreated"].get<int>(), 0);

  // A full city seats ten teams: the player's and nine enemies, each its own name, colour and skin.
  const OrderedJson& teams = line["teams"];
  ASSERT_EQ(teams.size(), 10u);
  const OrderedJson& finalTeams = run.finalState["teams"];
  ASSERT_EQ(finalTeams.size(), teams.size());
  std::set<int> ids;
  std::set<std::string> names, colours;
  for (size_t i = 0; i < teams.size(); ++i) {
    const OrderedJson& t = teams[i];
    ids.insert(t["teamId"].get<int>());
    EXPECT_EQ(finalTeams[i]["teamId"], t["teamId"]);
    colours.insert(finalTeams[i]["teamColor"].dump());
    if (t["teamId"] == 0) continue;  // the player's name and skin come from the save data
    names.insert(t["name"].get<std::string>());
    EXPECT_FALSE(t["name"].get<std::string>().empty());
    EXPECT_GE(t["skin"].get<int>(), 1);
  }
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(names.size(), 9u);
  EXPECT_EQ(colours.size(), 10u);

  // The registry's order: bigger crowds first, then more kills, then the lower id.
  for (size_t i = 1; i < teams.size(); ++i) {
    auto key = [](const OrderedJson& t) {
      return std::make_tuple(-t["childCount"].get<int>(), -t["killCount"].get<int>(), t["teamId"].get<int>());
    };
    EXPECT_LE(key(teams[i - 1]), key(teams[i])) << "rows " << i - 1 << " and " << i;
  }
}

TEST(HeadlessMatchTest, TheSameSeedsGiveTheSameMatchAndAnotherSeedAnother) {
  // Side by side: each in its own process all the same.
  const Running runs[] = {Start(42, 7), Start(42, 7), Start(1234, 7)};
  Played first = Finish(runs[0]);
  Played second = Finish(runs[1]);
  Played other = Finish(runs[2]);
  ASSERT_EQ(first.lines.size(), 1u);
  ASSERT_EQ(second.lines.size(), 1u);
  EXPECT_EQ(HeadlessMatchRunner::Reproducible(first.lines[0]).dump(),
            HeadlessMatchRunner::Reproducible(second.lines[0]).dump());
  const OrderedJson& a = first.finalState["agents"];
  const OrderedJson& b = second.finalState["agents"];
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].dump(), b[i].dump()) << "agent " << i << " of " << a.size();

  ASSERT_EQ(other.lines.size(), 1u);
  EXPECT_NE(HeadlessMatchRunner::Reproducible(first.lines[0])["teams"].dump(),
            HeadlessMatchRunner::Reproducible(other.lines[0])["teams"].dump());
}

TEST(HeadlessMatchTest, MatchesFollowEachOtherThroughTheSceneReload) {
  Played run = Play(42, 7, 2);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[1]["match"], 2);
  EXPECT_EQ(run.lines[1]["seed"], 42);
  EXPECT_GT(run.lines[1]["simSeconds"].get<double>(), 0.0);
  EXPECT_EQ(run.lines[1]["teams"].size(), 10u);
  // The same locked seed sets the second match up as the first.
  EXPECT_EQ(run.lines[1]["teams"].size(), run.lines[0]["teams"].size());
}

}  // namespace
