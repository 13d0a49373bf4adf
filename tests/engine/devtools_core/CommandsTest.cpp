/*
 * Exercises the text command registry: splitting a line into words, converting them to a handler's
 * parameter types, and listing commands through help. The registry and the clock are shared static
 * state, so tests that add their own commands remove them again and the timescale test resets the
 * clock. Built-in commands are registered by several tests, which lets each of those run alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/devtools/commands/BuiltinCommands.h"
#include "engine/devtools/commands/CommandRegistry.h"

using namespace engine;

TEST(CommandsTest, TypedArgumentsAreConvertedAndWrongOnesPrintTheUsage) {
  int gotInt = 0;
  float gotFloat = 0;
  std::string gotText;
  // The handler's parameter types drive the conversion and the usage text. It captures locals by
  // reference, so it must be unregistered before this test returns.
  Commands::Register("setthings", "test command", [&](int a, float b, std::string c) {
    gotInt = a;
    gotFloat = b;
    gotText = c;
  });
  EXPECT_TRUE(Commands::Execute("setthings 3 2.5 'two words'").ok);
  EXPECT_EQ(gotInt, 3);
  EXPECT_FLOAT_EQ(gotFloat, 2.5f);
  EXPECT_EQ(gotText, "two words");
  // Covers missing and extra words, a word or fraction for the int, nan, and values out of range:
  // 1e39 exceeds the largest float, about 3.4e38, and 99999999999 does not fit a 32-bit int.
  for (const char* bad :
       {"setthings", "setthings x 1 a", "setthings 1 nan a", "setthings 1 2 a extra", "setthings 1.5 2 a",
        "setthings 1 1e39 a", "setthings 1 -1e39 a", "setthings 99999999999 1 a"}) {
    CommandResult r = Commands::Execute(bad);
    EXPECT_FALSE(r.ok) << bad;
    // The usage line is built from the types int, float and string, in parameter order.
    EXPECT_EQ(r.output, "usage: setthings <int> <number> <text>") << bad;
  }
  EXPECT_FALSE(Commands::Execute("nosuchcommand").ok);
  Commands::Unregister("setthings");
}

TEST(CommandsTest, HelpListsEveryCommand) {
  RegisterBuiltinCommands();
  CommandResult r = Commands::Execute("help");
  EXPECT_TRUE(r.ok);
  for (const char* name : {"help", "quit", "timescale"}) EXPECT_NE(r.output.find(name), std::string::npos) << name;
}

TEST(CommandsTest, HelpListsCommandsInTheOrderTheyWereRegistered) {
  // Testers read the game's commands in the order the game adds them, grouped as it groups them.
  RegisterBuiltinCommands();
  Commands::Register("zzfirst", "first", [] {});
  Commands::Register("aasecond", "second", [] {});
  Commands::Register("zzfirst", "first again", [] {});  // a scene registering again keeps its place
  const std::string out = Commands::Execute("help").output;
  // Searching for the new description also proves that the second registration replaced the text
  // while the position stayed.
  const auto first = out.find("zzfirst - first again"), second = out.find("aasecond - second");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  Commands::Unregister("zzfirst");
  Commands::Unregister("aasecond");
}

TEST(CommandsTest, TimescaleIsClampedToWhatTheClockCanStep) {
  RegisterBuiltinCommands();
  const int warnings = Log::Count(LogLevel::Warning);
  // Huge scales once made the fixed-step loop run for ever.
  EXPECT_TRUE(Commands::Execute("timescale 1e30").ok);
  EXPECT_FLOAT_EQ(Time::timeScale, kMaxTimeScale);
  // A clamped value still counts as success but logs exactly one warning.
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
  EXPECT_FALSE(Commands::Execute("timescale 1e39").ok);  // beyond a float: not a number at all
  Commands::Execute("timescale -1");                     // refused, the clock keeps its speed
  EXPECT_FLOAT_EQ(Time::timeScale, kMaxTimeScale);
  EXPECT_TRUE(Commands::Execute("timescale 0.5").ok);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
  // The scale is global, so leaving it at 0.5 would affect later tests in the same process.
  Time::Reset();
}

TEST(CommandsTest, TokenizerHandlesQuotesAndEscapes) {
  // Quotes keep a space inside a word, a backslash does the same for the one character after it,
  // and an empty pair of quotes still yields an empty word.
  EXPECT_EQ(Commands::Tokenize(R"(a "b c" d\ e '')"), (std::vector<std::string>{"a", "b c", "d e", ""}));
}
