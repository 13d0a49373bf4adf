/*
 * Tests the console's logic without a window. Post queues messages, Flush splits them into lines
 * and stores them, and Visible picks those that match the filter, so a test must flush before it
 * looks at lines. Submit echoes the input and runs it through the command registry, whose output
 * comes back by way of the log listener. The registry and the listener are global, so tests that
 * add temporary commands or a listener take them away again.
 */
#include <gtest/gtest.h>

#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/commands/CommandRegistry.h"
#include "engine/devtools/windows/ConsoleModel.h"

using namespace engine;

namespace {

// Visible gives indices into lines() and not the lines themselves, so they are looked up here.
std::vector<std::string> VisibleTexts(const ConsoleModel& m) {
  std::vector<std::string> out;
  for (size_t i : m.Visible()) out.push_back(m.lines()[i].text);
  return out;
}

// Routes the log into a model for the test's lifetime, as the tools window does.
struct LogIntoModel {
  // The listener keeps a reference to the model, so this object must be destroyed before it.
  // Declaring it after the model ensures that.
  explicit LogIntoModel(ConsoleModel& m) {
    Log::SetListener([&m](const LogLine& l) { m.Post(l.level, l.text); });
  }
  ~LogIntoModel() { Log::SetListener(nullptr); }
};

}  // namespace

TEST(ConsoleModelTest, FilterMatchesTextOrLevelIgnoringCase) {
  ConsoleModel m;
  m.Post(LogLevel::Info, "Loaded scene GameMini");
  m.Post(LogLevel::Warning, "missing clip audio/se/hit");
  m.Post(LogLevel::Error, "save file unreadable");
  m.Post(LogLevel::Info, "first line\nsecond line of the same message");
  EXPECT_TRUE(VisibleTexts(m).empty()) << "posted lines wait for Flush";
  // Flush returns the number of messages, 4, while lines() counts the text lines, 5.
  EXPECT_EQ(m.Flush(), 4u);
  ASSERT_EQ(m.lines().size(), 5u) << "a message of two text lines makes two entries";
  EXPECT_EQ(m.lines()[4].level, LogLevel::Info);

  // "warning" and "error" match through the level alone, as neither word appears in the posted
  // texts. The empty filter shows everything.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"",
       {"Loaded scene GameMini", "missing clip audio/se/hit", "save file unreadable", "first line",
        "second line of the same message"}},
      {"SCENE", {"Loaded scene GameMini"}},
      {"warning", {"missing clip audio/se/hit"}},
      {"error", {"save file unreadable"}},
      {"line", {"first line", "second line of the same message"}},
      {"nothing like it", {}},
  };
  for (const auto& [filter, expected] : cases) {
    m.SetFilter(filter);
    EXPECT_EQ(VisibleTexts(m), expected) << "filter '" << filter << "'";
  }
}

TEST(ConsoleModelTest, KeepsOnlyTheNewestLinesUpToItsCapacity) {
  ConsoleModel m(3);
  // Five lines go through a capacity of 3, so the two oldest drop out.
  for (int i = 0; i < 5; ++i) m.Post(LogLevel::Info, "line " + std::to_string(i));
  m.Flush();
  EXPECT_EQ(VisibleTexts(m), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
}

TEST(ConsoleModelTest, HistoryWalksBackAndForthAndGivesBackTheDraft) {
  // Submit runs the lines for real, so echo and help have to be registered.
  RegisterBuiltinCommands();
  ConsoleModel m;
  for (const char* line : {"echo a", "echo b", "echo b", "  help  "}) m.Submit(line);
  EXPECT_FALSE(m.Submit("   "));
  EXPECT_EQ(m.history(), (std::vector<std::string>{"echo a", "echo b", "help"}))
      << "trimmed, an immediate repeat kept once, blank input not kept";

  std::string input = "ti";  // half typed when the developer presses Up
  const std::vector<std::pair<bool, std::string>> steps = {
      {true, "help"},    {true, "echo b"}, {true, "echo a"}, {true, "echo a"},  // stays at the oldest
      {false, "echo b"}, {false, "help"},  {false, "ti"},    {false, "ti"},     // draft comes back, then stays
      {true, "help"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    // Each result is fed back as the current input, as the edit field would do. Only the first Up
    // passes the draft "ti", which the model must keep while older entries are shown. The last
    // step goes Up once more and must start at the newest entry again.
    input = steps[i].first ? m.HistoryPrevious(input) : m.HistoryNext(input);
    EXPECT_EQ(input, steps[i].second) << "step " << i;
  }
}

TEST(ConsoleModelTest, TabCompletesTheCommandName) {
  for (const char* name : {"spawncar", "spawnfollower", "speed"}) Commands::Register(name, "test", []() {});
  struct Case {
    std::string input, text;
    size_t candidates;
  };
  // "spa" fits spawncar and spawnfollower, which share "spawn". "sp" also fits speed, so nothing
  // can be added. Empty input offers nothing, although it is a prefix of every name.
  const std::vector<Case> cases = {
      {"spawnf", "spawnfollower ", 1},  // one match: the name and a space for the arguments
      {"spa", "spawn", 2},              // several: their longest common prefix
      {"sp", "sp", 3},
      {"zz", "zz", 0},
      {"speed 3", "speed 3", 0},  // arguments are not command names
      {"", "", 0},
  };
  for (const auto& c : cases) {
    auto r = ConsoleModel::Complete(c.input);
    EXPECT_EQ(r.text, c.text) << "'" << c.input << "'";
    EXPECT_EQ(r.candidates.size(), c.candidates) << "'" << c.input << "'";
  }
  // The registry outlives the test, and leftover names would change what other tests complete or
  // list.
  for (const char* name : {"spawncar", "spawnfollower", "speed"}) Commands::Unregister(name);
}

TEST(ConsoleModelTest, SubmitEchoesTheLineThenShowsWhatTheCommandPrinted) {
  RegisterBuiltinCommands();
  ConsoleModel m;
  LogIntoModel route(m);

  EXPECT_TRUE(m.Submit("echo 'hi there'"));
  m.Flush();
  ASSERT_GE(m.lines().size(), 2u);
  EXPECT_TRUE(m.lines()[0].echo);
  EXPECT_EQ(m.lines()[0].text, "> echo 'hi there'");
  EXPECT_EQ(m.lines()[1].text, "hi there");
  EXPECT_FALSE(m.lines()[1].echo);

  m.Clear();
  // False means that the command did not run, yet the input is still echoed, hence two lines: the
  // echo and the warning.
  EXPECT_FALSE(m.Submit("nosuchcommand 1"));
  m.Flush();
  ASSERT_EQ(m.lines().size(), 2u);
  EXPECT_EQ(m.lines()[1].level, LogLevel::Warning);
  EXPECT_NE(m.lines()[1].text.find("unknown command 'nosuchcommand'"), std::string::npos);

  m.Clear();
  EXPECT_TRUE(m.Submit("help"));
  m.Flush();
  std::vector<std::string> texts;
  for (const auto& l : m.lines()) texts.push_back(l.text);
  ASSERT_EQ(texts.size(), Commands::All().size() + 2) << "the echo, the heading, one line per command";
  EXPECT_EQ(texts[1], "commands:");
  // Looks for each command's line anywhere in the output, so the order of the list is left open.
  for (const auto* e : Commands::All())
    EXPECT_NE(std::find(texts.begin(), texts.end(), "  " + e->usage + " - " + e->help), texts.end()) << e->name;
}
