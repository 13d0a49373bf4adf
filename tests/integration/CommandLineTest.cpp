#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;  // exit status; 124 when the run had to be stopped
  std::string output;
};

// Runs the real binary headless with a private save folder; a run that has not ended after
// 60 s counts as hung.
Outcome RunWith(const std::string& flags, const fs::path& dir) {
  const fs::path out = dir / "out.txt";
  const std::string cmd = std::string("timeout 60 '") + TAGALONG_BINARY + "' --headless --save-dir '" + dir.string() +
                          "' " + flags + " >'" + out.string() + "' 2>&1";
  Outcome o;
  const int raw = std::system(cmd.c_str());
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream ss;
  ss << std::ifstream(out).rdbuf();
  o.output = ss.str();
  return o;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("tagalong-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Each of these once hung the run (or aborted it on an exception); each must now be a usage
// error that names the flag, before anything starts.
TEST_F(CommandLineTest, NumbersAndPathsNobodyCheckedAreUsageErrors) {
  fs::create_directories(dir / "folder");
  const struct {
    std::string flags;
    std::string named;
  } cases[] = {
      {"--frame-dt nan --quit-after 1", "--frame-dt"},
      {"--frame-dt 1e-30 --quit-after 1", "--frame-dt"},
      {"--frame-dt inf --quit-after 1", "--frame-dt"},
      {"--quit-after nan", "--quit-after"},
      {"--quit-after 1e300", "--quit-after"},
      {"--quit-after 0 --at nan", "--at"},
      {"--quit-after 0 --exec", "--exec"},
      {"--quit-after 0 --window 99999999999x960", "--window"},
      {"--quit-after 0 --log-file '" + (dir / "folder").string() + "'", "--log-file"},
      {"--quit-after 0 --log-file '" + (dir / "missing" / "log.txt").string() + "'", "--log-file"},
  };
  for (const auto& c : cases) {
    Outcome o = RunWith(c.flags, dir);
    EXPECT_NE(o.status, 0) << c.flags;
    EXPECT_NE(o.status, 124) << c.flags << ": hung";
    EXPECT_NE(o.output.find(c.named), std::string::npos) << c.flags << "\n" << o.output;
  }
}

TEST_F(CommandLineTest, ABareExecNoLongerSwallowsTheFlagsAfterIt) {
  // --exec took "--quit-after" and "0" as commands, and the run never ended.
  Outcome o = RunWith("--exec --quit-after 0", dir);
  EXPECT_NE(o.status, 124);
  EXPECT_NE(o.status, 0);
  o = RunWith("--exec 'echo one' --exec 'echo two' --quit-after 0 --log-file '" + (dir / "log.txt").string() + "'",
              dir);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("one\ntwo"), std::string::npos) << o.output;
  EXPECT_TRUE(fs::exists(dir / "log.txt"));
}

}  // namespace

namespace {

TEST_F(CommandLineTest, DeveloperScenesRunHeadlessUntilTheyAreToldToStop) {
  // They stopped after one frame with "the scene has no GameManager".
  for (const char* scene : {"UIDemo", "CharacterGallery", "CityGallery", "EffectsGallery"}) {
    Outcome o = RunWith(std::string("--scene ") + scene + " --quit-after 0.5", dir);
    EXPECT_EQ(o.status, 0) << scene << "\n" << o.output;
    EXPECT_NE(o.output.find("exiting after 30 frames"), std::string::npos) << scene << "\n" << o.output;
  }
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "a capture needs a display (scripts/run-xvfb)";
  const fs::path png = dir / "uidemo.png";
  Outcome o = RunWith("--scene UIDemo --screenshot '" + png.string() + "' --at 0.5", dir);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(png)) << o.output;
}

}  // namespace
