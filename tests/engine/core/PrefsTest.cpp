/*
 * Checks that preferences survive on disk and that damaged, unreadable or out-of-range data loses
 * nothing needlessly. Prefs is static, so calling Open again on the same path stands in for a
 * restart: it drops what is in memory and reads the file. No test calls a save step, because a Set
 * or Delete reaches the file by itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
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
    // Process ids get reused, so a folder left by an earlier run is cleared first.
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
  // The default differs from the stored value, so falling back to it would show. A whole number
  // such as 1.0 must still read as a float.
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
  // Counts the directory entries; 1 means that prefs.json is alone, with no leftover from the
  // write.
  auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  EXPECT_EQ(files, 1);
}

TEST_F(PrefsTest, AFileThatDoesNotParseIsKeptAsideAndNeverOverwritten) {
  std::ofstream(file) << "{ this is not json";
  Log::ResetForTests();
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_GE(Log::Count(LogLevel::Error), 1);
  bool foundAside = false;
  for (auto& entry : fs::directory_iterator(dir)) {
    // rfind with position 0 can only match at the start, so this is a prefix test; the rest of the
    // name may vary.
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

TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
  auto asideCount = [&] {
    int n = 0;
    for (auto& entry : fs::directory_iterator(dir))
      n += entry.path().filename().string().find(".corrupt") != std::string::npos;
    return n;
  };
  // A folder where the file should be cannot be read by anyone, root included.
  fs::create_directories(file);
  Log::ResetForTests();
  Prefs::Open(file);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_NE(Log::Lines().back().text.find("cannot read"), std::string::npos) << Log::Lines().back().text;
  // After a failed read, new values live in memory only. Writing them would replace contents
  // nobody has seen.
  Prefs::SetInt("a", 1);
  EXPECT_EQ(Prefs::GetInt("a"), 1);  // the run goes on with what it sets
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(asideCount(), 0);
  fs::remove(file);

  if (::geteuid() == 0) return;  // permissions do not stop root
  std::ofstream(file) << R"({"coins": 5})";
  fs::permissions(file, fs::perms::none);
  Prefs::Open(file);
  Prefs::SetInt("coins", 6);
  // Access is given back only after the Set, so that the last Open can show what is on disk: 5
  // means the 6 was never saved.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(asideCount(), 0);
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, NumbersBeyondTheirTypeAreClampedAndWhatIsWrittenReadsBack) {
  // The int limits are 2147483647 and -2147483648. A plain cast of 18446744073709551615 would give
  // -1 instead of the maximum, and 1e308 fits a double but not a float. "boxed" holds its number
  // in an object under "f", which GetFloat also accepts.
  std::ofstream(file) << R"({"big": 99999999999, "small": -99999999999, "unsigned": 18446744073709551615,
    "huge": 1e308, "boxed": {"f": -1e300}, "ok": 5})";
  Log::ResetForTests();
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetInt("small"), std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs::GetInt("unsigned"), std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::GetFloat("huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(Prefs::GetFloat("boxed"), -std::numeric_limits<float>::max());
  EXPECT_EQ(Prefs::GetInt("ok"), 5);
  // One warning for each of the five values out of range; "ok" adds none.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 5);

  Prefs::SetFloat("volume", std::numeric_limits<float>::infinity());  // refused: JSON has no infinity
  EXPECT_FALSE(Prefs::HasKey("volume"));
  Prefs::SetString("name", "cut\xE5\xBF");  // a name cut mid-character
  Log::ResetForTests();
  Prefs::Open(file);  // once the infinity was written as null and the whole file was thrown away
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
  EXPECT_EQ(Prefs::GetFloat("huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(Prefs::GetInt("ok"), 5);
  // Both bytes of the cut character become a single mark here, unlike Resources::LoadText, which
  // gives one per byte.
  EXPECT_EQ(Prefs::GetString("name"), "cut\uFFFD");
}

}  // namespace
