/*
 * Reads a log file back through a second stream while its sink is still open, which succeeds only
 * if each line is flushed when written and not held in a buffer until the sink closes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, TheLogFileHoldsEveryLineAsSoonAsItIsWritten) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "tagalong-log-test.txt";
  ASSERT_TRUE(Log::AddFileSink(file.string()));
  Log::Info("first line for the file");
  Log::Warning("second line for the file");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("first line for the file"), std::string::npos) << "read while the game still runs";
  EXPECT_NE(text.str().find("second line for the file"), std::string::npos);
}

}  // namespace
}  // namespace engine
