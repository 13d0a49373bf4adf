#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Core.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Leader {
  int childCount = -1;
  Vector3 position;
};

// The player's leader after `seconds` of a headless run of the real binary started with `flags`.
Leader PlayersLeaderAfter(int seed, double seconds, const std::string& flags) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-launch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path dump = dir / "state.json";
  const std::string cmd = std::string("'") + TAGALONG_BINARY + "' --headless --autostart --seed " +
                          std::to_string(seed) + " --quit-after " + std::to_string(seconds) + " --save-dir '" +
                          dir.string() + "' --dump-state '" + dump.string() + "' " + flags + " >/dev/null 2>&1";
  Leader out;
  if (std::system(cmd.c_str()) != 0) return out;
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
    const Leader standing = PlayersLeaderAfter(seed, 10.0, "--no-autoplay");
    const Leader byDefault = PlayersLeaderAfter(seed, 10.0, "");
    const Leader asked = PlayersLeaderAfter(seed, 10.0, "--autoplay");
    ASSERT_EQ(standing.childCount, 1);  // nobody touched the screen: the leader waits at its spawn
    ASSERT_GE(byDefault.childCount, 0);
    EXPECT_GT(Vector3::Distance(byDefault.position, standing.position), 8.0f);
    EXPECT_GE(byDefault.childCount, 5);
    EXPECT_EQ(byDefault.childCount, asked.childCount);
    EXPECT_EQ(Vector3::Distance(byDefault.position, asked.position), 0.0f);
  }
}

}  // namespace
