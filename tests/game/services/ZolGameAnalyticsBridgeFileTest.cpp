/*
 * Sends analytics events through the wrapper into the file bridge and reads the file back line by
 * line as JSON. The data path is set before the bridges are installed, and the engine is gone
 * before the file is opened.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/SdkBridges.h"
#include "game/services/sim/ZolGameAnalyticsBridgeFile.h"

namespace fs = std::filesystem;

namespace {

TEST(ZolGameAnalyticsBridgeFileTest, EveryEventIsOneJsonObjectPerLineWithItsNameParametersAndMatchTime) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-analytics-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Device::SetPersistentDataPath(dir.string());
  {
    engine::Engine engine;
    ASSERT_NE(SdkBridges::Install(engine, SdkBridgeKind::None, true), nullptr);
    auto* analytics = QorNative::Analytics::AnalyticsWrapper::Instance();
    analytics->Report("start");
    analytics->Report("skin", "say \"hi\"\n");  // quotes and line breaks stay inside one line
    analytics->LevelFail(3, 41);
  }
  engine::Device::SetPersistentDataPath("");
  std::ifstream in(dir / ZolGameAnalyticsBridgeFile::kFileName);
  std::vector<nlohmann::json> lines;
  // getline cuts at every raw line break and parse throws on half an object, so an unescaped break
  // in a value would fail here.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  fs::remove_all(dir);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"name":"start","parameters":{},"matchTime":null})"));
  EXPECT_EQ(lines[1]["parameters"]["value"], "say \"hi\"\n");
  EXPECT_EQ(lines[2]["name"], "levelFail");
  // The JSON library compares numbers by value, so 41 and 41.0 count as equal; this does not fix
  // how the score is written.
  EXPECT_EQ(lines[2]["parameters"], nlohmann::json::parse(R"({"level":3,"score":41.0})"));
}

}  // namespace
