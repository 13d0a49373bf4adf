/*
 * Checks what the device layer reports about the machine, namely language, model, data folder and
 * platform, and how haptic pulses behave. Where the answer depends on the machine, a test replaces
 * the environment or sets an override, and later lifts it again. The haptic tests compare log
 * counts and pulse values, since no real device can be assumed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "tests/engine/platform/ScopedEnv.h"

namespace engine {
namespace {

TEST(DeviceTest, LanguageTagsAreNormalised) {
  struct Case {
    const char* language;
    const char* country;
    const char* tag;
  };
  // The table covers lower-casing the language, upper-casing the country and cutting off suffixes,
  // as in US.UTF-8 to US and de@euro to de. The C and POSIX locales name no language and fall back
  // to en, as does a missing language.
  const Case cases[] = {
      {"zh", "CN", "zh-CN"}, {"zh", "tw", "zh-TW"},       {"EN", "", "en"},
      {"pt", "BR", "pt-BR"}, {"en", "US.UTF-8", "en-US"}, {"de@euro", "", "de"},
      {"C", "", "en"},       {"POSIX", "", "en"},         {"", "", "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::LanguageTag(c.language, c.country), c.tag) << c.language << "_" << c.country;
}

TEST(DeviceTest, SystemLanguageComesFromTheUsersLocale) {
  struct Case {
    const char* lang;
    const char* tag;
  };
  const Case cases[] = {{"zh_CN.UTF-8", "zh-CN"}, {"en_GB.UTF-8", "en-GB"}, {"ja_JP", "ja-JP"}, {"C.UTF-8", "en"}};
  // These three variables take precedence over LANG in the usual locale lookup, so a value set on
  // the test machine would hide the one under test.
  ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  for (const Case& c : cases) {
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(Device::systemLanguage(), c.tag) << c.lang;
  }
}

TEST(DeviceTest, OverridesReplaceTheMachinesAnswers) {
  Device::SetModelNameForTests("Pixel Test");
  EXPECT_EQ(Device::modelName(), "Pixel Test");
  Device::SetModelNameForTests(std::nullopt);
  // The real model name differs between machines, so all that can be checked is that there is one.
  EXPECT_FALSE(Device::modelName().empty());

  auto dir = std::filesystem::path(::testing::TempDir()) / "tagalong-device-test" / "save";
  // A folder left by an earlier run would make the creation check below pass for the wrong reason.
  std::filesystem::remove_all(dir);
  Device::SetPersistentDataPath(dir.string());
  EXPECT_EQ(Device::persistentDataPath(), dir.string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(dir));  // created on demand, like the platform folder
  Device::SetPersistentDataPath("");
  EXPECT_NE(Device::persistentDataPath(), dir.string() + "/");
  EXPECT_EQ(Device::platform(), SDL_GetPlatform());
}

TEST(HapticsTest, WithoutARumbleDeviceEveryCallIsQuietAfterOneLogLine) {
  // The one log line is remembered between calls, so the state is reset to make it appear again
  // here.
  Haptics::ResetForTests();
  if (Haptics::IsSupported()) GTEST_SKIP() << "this machine has a rumble device";
  // The baseline is taken after IsSupported, so the line counted below comes from the Play calls:
  // 3 rounds of 7 types make 21 calls and one line.
  const int before = Log::Count(LogLevel::Info);
  for (int round = 0; round < 3; ++round)
    for (HapticType t : {HapticType::Selection, HapticType::Success, HapticType::Warning, HapticType::Failure,
                         HapticType::LightImpact, HapticType::MediumImpact, HapticType::HeavyImpact})
      Haptics::Play(t);
  EXPECT_EQ(Log::Count(LogLevel::Info), before + 1);
  Haptics::ResetForTests();
}

TEST(HapticsTest, ImpactsGrowStrongerAndEveryPulseIsPlayable) {
  EXPECT_LT(Haptics::PulseFor(HapticType::LightImpact).strength, Haptics::PulseFor(HapticType::MediumImpact).strength);
  EXPECT_LT(Haptics::PulseFor(HapticType::MediumImpact).strength, Haptics::PulseFor(HapticType::HeavyImpact).strength);
  for (HapticType t : {HapticType::Selection, HapticType::Success, HapticType::Warning, HapticType::Failure,
                       HapticType::LightImpact, HapticType::MediumImpact, HapticType::HeavyImpact}) {
    Haptics::Pulse p = Haptics::PulseFor(t);
    // Strength must lie above 0 and at most 1, and the duration must not be zero, or a pulse would
    // not be felt.
    EXPECT_GT(p.strength, 0.0f);
    EXPECT_LE(p.strength, 1.0f);
    EXPECT_GT(p.durationMs, 0u);
  }
}

}  // namespace
}  // namespace engine
