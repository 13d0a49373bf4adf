#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/flow/HeadlessMatchRunner.h"

namespace fs = std::filesystem;
using engine::OrderedJson;

namespace {

// The match lines of one headless run of the binary, with the save kept in `saveDir`.
std::vector<OrderedJson> RunMatches(int matches, const fs::path& saveDir) {
  fs::create_directories(saveDir);
  const std::string cmd = std::string("'") + TAGALONG_BINARY + "' --headless --autostart --seed 5 --frame-dt 0.1" +
                          " --matches " + std::to_string(matches) + " --save-dir '" + saveDir.string() +
                          "' 2>/dev/null";
  std::vector<OrderedJson> lines;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ::pclose(p);
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      if (text[at] == '{') lines.push_back(OrderedJson::parse(text.substr(at, end - at), nullptr, false));
  }
  return lines;
}

// What must agree between a match played after another in one process and the same match in a new
// process given the first one's save: everything but the wall time and the match's number.
std::string Comparable(const OrderedJson& line) {
  OrderedJson copy = HeadlessMatchRunner::Reproducible(line);
  copy.erase("match");
  return copy.dump();
}

TEST(RepeatedMatchesTest, MatchesInOneProcessPlayAsTheSameMatchesInFreshProcesses) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-repeat-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto together = std::async(std::launch::async, [&] { return RunMatches(2, dir / "together"); });
  // One process per match, the second starting from the save the first left.
  std::vector<OrderedJson> apart = RunMatches(1, dir / "apart");
  for (const OrderedJson& line : RunMatches(1, dir / "apart")) apart.push_back(line);
  const std::vector<OrderedJson> inOne = together.get();
  fs::remove_all(dir);

  ASSERT_EQ(inOne.size(), 2u);
  ASSERT_EQ(apart.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Comparable(inOne[i]), Comparable(apart[i])) << "match " << i + 1;
}

}  // namespace
