#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Reflection.h"

namespace fs = std::filesystem;
using engine::OrderedJson;

namespace {

const char* kSaveKey = "gameGameSave+SaveData";

void WritePrefs(const fs::path& dir, const OrderedJson& record) {
  fs::create_directories(dir);
  OrderedJson prefs = OrderedJson::object();
  prefs[kSaveKey] = record.dump();
  std::ofstream(dir / "prefs.json") << prefs.dump();
}

OrderedJson ReadRecord(const fs::path& dir) {
  std::ifstream in(dir / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  OrderedJson prefs = OrderedJson::parse(text.str(), nullptr, false);
  if (!prefs.is_object() || !prefs.contains(kSaveKey)) return OrderedJson();
  return OrderedJson::parse(prefs[kSaveKey].get<std::string>(), nullptr, false);
}

// Closing the game in the middle of the city's reveal must keep what the player saw: every building
// waiting to be revealed counts as revealed, as when the player leaves by the back button.
TEST(QuitInCollectSceneTest, QuittingMidRevealSavesEveryWaitingBuildingAsRevealed) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("tagalong-quit-collect-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  OrderedJson record = OrderedJson::object();
  OrderedJson states = OrderedJson::array();
  for (int i = 0; i < 20; ++i) states.push_back(i == 4 || i == 9 || i == 17 ? 2 : 0);
  record["unlockBuildings"] = states;
  WritePrefs(dir, record);

  // The reveal of three buildings takes 0.5 + 3 x 1.2 + 1 s; quit after the first one.
  const std::string cmd = std::string("'") + TAGALONG_BINARY + "' --headless --scene GameCollect --quit-after 1" +
                          " --save-dir '" + dir.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const OrderedJson saved = ReadRecord(dir);
  fs::remove_all(dir);
  ASSERT_TRUE(saved.is_object());
  const OrderedJson& after = saved["unlockBuildings"];
  ASSERT_TRUE(after.is_array());
  for (int n : {4, 9, 17}) EXPECT_EQ(after[n].get<int>(), 3) << "building " << n;
  EXPECT_EQ(after[0].get<int>(), 0);
}

}  // namespace
