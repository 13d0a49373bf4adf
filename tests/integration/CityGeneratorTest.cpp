// The match city is generated, then committed: a change to the generator or its sources that is not
// followed by a regeneration leaves the game playing an old city.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#ifdef TAGALONG_CITYGEN

namespace fs = std::filesystem;

namespace {
// A file that can't be opened yields an empty string, not an error, so callers have to check for
// emptiness themselves. Binary mode keeps the bytes exact for the comparison.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(CityGenerator, CommittedCitiesAreWhatTheGeneratorMakes) {
  const fs::path source = TAGALONG_SOURCE_DIR;
  // The process id keeps test runs that share the temp folder from overwriting each other's
  // output.
  const std::string tag = std::to_string(::getpid()) + ".json";
  const fs::path out = fs::path(::testing::TempDir()) / ("GameMini-" + tag);
  const fs::path collectOut = fs::path(::testing::TempDir()) / ("GameCollect-" + tag);
  // Each path is quoted for the shell so that spaces survive. Only standard output is dropped, so
  // the generator's errors still show.
  const std::string command = std::string("\"") + TAGALONG_CITYGEN + "\" --assets \"" + (source / "assets").string() +
                              "\" --base \"" + (source / "assets/scenes/src/GameMini.base.json").string() +
                              "\" --out \"" + out.string() + "\" --collect-base \"" +
                              (source / "assets/scenes/src/GameCollect.base.json").string() + "\" --collect-out \"" +
                              collectOut.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string generated = ReadFile(out), collect = ReadFile(collectOut);
  // Both outputs are already in memory, so the files go before the assertions, which return from
  // the test when they fail.
  fs::remove(out);
  fs::remove(collectOut);
  ASSERT_FALSE(generated.empty());
  ASSERT_FALSE(collect.empty());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole city files.
  EXPECT_TRUE(generated == ReadFile(source / "assets/scenes/GameMini.json"))
      << "assets/scenes/GameMini.json is not what the city generator makes of its sources; regenerate it with\n"
         "  cmake --build build --target citygen\nand commit the result";
  EXPECT_TRUE(collect == ReadFile(source / "assets/scenes/GameCollect.json"))
      << "assets/scenes/GameCollect.json is not what the city generator makes of its sources; regenerate it with\n"
         "  cmake --build build --target citygen\nand commit the result";
}

// A building's number is its child index in both cities: the collection city must list the match
// city's buildings in the same order, at the same places, with the same boxes.
TEST(CityGenerator, TheCollectionCityHasTheMatchCitysBuildingsByNumber) {
  const fs::path source = TAGALONG_SOURCE_DIR;
  const auto match = nlohmann::json::parse(ReadFile(source / "assets/scenes/GameMini.json"));
  const auto collect = nlohmann::json::parse(ReadFile(source / "assets/scenes/GameCollect.json"));
  // Gives the first direct child of that name, or null. The pointer leads into the parsed
  // document, so it is good only while that document lives unchanged.
  auto child = [](const nlohmann::json& node, const std::string& name) -> const nlohmann::json* {
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node.at("children"))
      if (c.value("name", "") == name) return &c;
    return nullptr;
  };
  const nlohmann::json* matchBuildings = nullptr;
  for (const auto& root : match["objects"])
    if (root.value("name", "") == "Buildings") matchBuildings = &root;
  // The match city has "Buildings" as a root object; the collection city keeps it deeper, under
  // SceneRoot, then City0.
  const nlohmann::json* city0 = nullptr;
  for (const auto& root : collect["objects"])
    if (root.value("name", "") == "SceneRoot") city0 = child(root, "City0");
  const nlohmann::json* collectBuildings = city0 ? child(*city0, "Buildings") : nullptr;
  ASSERT_TRUE(matchBuildings && collectBuildings);
  const auto& a = (*matchBuildings)["children"];
  const auto& b = (*collectBuildings)["children"];
  // This must stop the test on a mismatch, because the loop below indexes both lists by the size
  // of the first.
  ASSERT_EQ(a.size(), b.size());
  // Returns a copy of the first BoxCollider, or a null value without one. Two buildings that both
  // lack a box therefore compare equal, while a box on one side only is a difference.
  auto box = [](const nlohmann::json& n) {
    for (const auto& c : n["components"])
      if (c.value("type", "") == "BoxCollider") return c;
    return nlohmann::json();
  };
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]["name"], b[i]["name"]) << i;
    EXPECT_EQ(a[i]["transform"], b[i]["transform"]) << i;
    EXPECT_EQ(box(a[i]), box(b[i])) << i;
  }
}

#endif
