/*
 * Starts the real game binary as a child process and judges it from outside, by the state it dumps
 * and the line it prints on exit. One helper runs a seeded match and reads the player's leader
 * from the JSON dump; the other picks the exit line out of the output. Both use a folder named
 * after the process id as the save folder and remove it after a completed run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Core.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A childCount still at -1 means that the run failed, its dump could not be parsed or team 0 was
// not in it.
struct Leader {
  int childCount = -1;
  Vector3 position;
};

// The player's leader after `seconds` of a headless run of the real binary started with `flags`.
Leader PlayersLeaderAfter(int seed, double seconds, const std::string& flags) {
  // The path is the same for every call in this process, so it is emptied first: a save left there
  // would change the next run.
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-launch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path dump = dir / "state.json";
  const std::string cmd = std::string("'") + TAGALONG_BINARY + "' --headless --autostart --seed " +
                          std::to_string(seed) + " --quit-after " + std::to_string(seconds) + " --save-dir '" +
                          dir.string() + "' --dump-state '" + dump.string() + "' " + flags + " >/dev/null 2>&1";
  Leader out;
  if (std::system(cmd.c_str()) != 0) return out;
  // With exceptions turned off, a missing or broken dump gives a discarded value instead of
  // throwing.
  const Json state = Json::parse(std::ifstream(dump), nullptr, false);
  if (state.is_discarded()) return out;
  for (const Json& t : state["teams"])
    if (t["teamId"] == 0) out.childCount = t["childCount"];
  for (const Json& a : state["agents"])
    if (a["kind"] == "PlayerAgent" && a["team"] == 0) {
      const Json& p = a["position"];
      out.position = Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
  fs::remove_all(dir);
  return out;
}

TEST(LaunchTest, AHeadlessRunIsPlayedByTheAutomaticPlayerUnlessToldNotTo) {
  for (int seed : {7, 42}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Three runs with the same seed and length differ only in the flag, so any difference between
    // them comes from the automatic player.
    const Leader standing = PlayersLeaderAfter(seed, 10.0, "--no-autoplay");
    const Leader byDefault = PlayersLeaderAfter(seed, 10.0, "");
    const Leader asked = PlayersLeaderAfter(seed, 10.0, "--autoplay");
    ASSERT_EQ(standing.childCount, 1);  // nobody touched the screen: the leader waits at its spawn
    ASSERT_GE(byDefault.childCount, 0);
    EXPECT_GT(Vector3::Distance(byDefault.position, standing.position), 8.0f);
    EXPECT_GE(byDefault.childCount, 5);
    EXPECT_EQ(byDefault.childCount, asked.childCount);
    // Exact equality is meant: the default and --autoplay must play the very same match.
    EXPECT_EQ(Vector3::Distance(byDefault.position, asked.position), 0.0f);
  }
}

// The frame count a headless run of the binary reports when it stops after `seconds`.
std::string ExitLine(const std::string& frameDt, const std::string& seconds) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-quit-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Standard error is merged into the pipe, so the exit line is found whichever stream it is
  // written to.
  const std::string cmd = std::string("'") + TAGALONG_BINARY + "' --headless --frame-dt " + frameDt + " --quit-after " +
                          seconds + " --save-dir '" + dir.string() + "' 2>&1";
  // Stays empty when the command cannot be started or prints no such line, which fails the
  // caller's search.
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
      if (std::string line = buf; line.find("exiting after") != std::string::npos) out = line;
    ::pclose(p);
  }
  fs::remove_all(dir);
  return out;
}

TEST(LaunchTest, QuitAfterStopsOnTheFrameItsTimeIsDueWhateverTheFrameTime) {
  // Float frame times add up a hair short of the whole seconds: 150 steps of 0.02 s must still be 3 s.
  const struct {
    const char *dt, *seconds, *frames;
  } cases[] = {
      {"0.1", "3", "30 frames"}, {"0.02", "3", "150 frames"}, {"0.01", "3", "300 frames"}, {"0.05", "2", "40 frames"}};
  for (const auto& c : cases)
    EXPECT_NE(ExitLine(c.dt, c.seconds).find(std::string("exiting after ") + c.frames), std::string::npos)
        << "--frame-dt " << c.dt << " --quit-after " << c.seconds;
}

}  // namespace
