// The match city is generated, then committed: a change to the generator or its sources that is not
// followed by a regeneration leaves the game playing an old city.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef TAGALONG_CITYGEN

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(CityGenerator, CommittedMatchCityIsWhatTheGeneratorMakes) {
  const fs::path source = TAGALONG_SOURCE_DIR;
  const fs::path out = fs::path(::testing::TempDir()) / ("GameMini-" + std::to_string(::getpid()) + ".json");
  const std::string command = std::string("\"") + TAGALONG_CITYGEN + "\" --assets \"" + (source / "assets").string() +
                              "\" --base \"" + (source / "assets/scenes/src/GameMini.base.json").string() +
                              "\" --out \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string generated = ReadFile(out);
  fs::remove(out);
  ASSERT_FALSE(generated.empty());
  EXPECT_TRUE(generated == ReadFile(source / "assets/scenes/GameMini.json"))
      << "assets/scenes/GameMini.json is not what the city generator makes of its sources; regenerate it with\n"
         "  cmake --build build --target citygen\nand commit the result";
}

#endif
