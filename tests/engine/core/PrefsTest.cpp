#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tagalong-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "prefs.json";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir, file;
};

TEST_F(PrefsTest, ValuesSurviveAReopenWithTheirTypes) {
  Prefs::Open(file);
  Prefs::SetInt("coins", 42);
  Prefs::SetFloat("volume", 1.0f);
  Prefs::SetString("name", "Ünïcode \"quoted\"");
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume", 0.5f), 1.0f);
  EXPECT_EQ(Prefs::GetString("name"), "Ünïcode \"quoted\"");
  EXPECT_TRUE(Prefs::HasKey("coins"));
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_EQ(Prefs::GetInt("name", 3), 3);  // a string read as an int gives the default
  Prefs::DeleteKey("coins");
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST_F(PrefsTest, WritesReplaceTheFileAtomically) {
  Prefs::Open(file);
  Prefs::SetInt("a", 1);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  EXPECT_EQ(files, 1);
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndNeverOverwritten) {
  std::ofstream(file) << "{ this is not json";
  Log::ResetForTests();
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_GE(Log::Count(LogLevel::Error), 1);
  bool foundAside = false;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
      std::ifstream in(entry.path());
      std::stringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(ss.str(), "{ this is not json");
      foundAside = true;
    }
  }
  EXPECT_TRUE(foundAside);
  Prefs::SetInt("a", 2);  // a fresh file is fine now
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("a"), 2);
}

}  // namespace
