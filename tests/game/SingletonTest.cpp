/*
 * Checks the lifetime of shared instances: a plain object, components that make their own game
 * object, and settings read from a JSON file. The first access creates the instance. Destroy ends
 * the plain object and the settings, while a component ends with its game object or its engine.
 * Such state can outlive a test, so the settings fixture destroys its instance both before and
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.h"
#include "game/services/SdkConfig.h"
#include "game/utils/BehaviourSingleton.h"
#include "game/utils/Singleton.h"
#include "game/utils/SingletonBehaviour.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Counter : public QorUtils::Singleton<Counter> {
 public:
  int value = 0;
};

class AudioProbe : public QorUtils::SingletonBehaviour<AudioProbe> {};
class LoomProbe : public ZOL::BehaviourSingleton<LoomProbe> {};

}  // namespace

ENGINE_TEST_COMPONENT(AudioProbe);
ENGINE_TEST_COMPONENT(LoomProbe);

namespace {

TEST(SingletonTest, PlainSingletonLivesUntilDestroyed) {
  Counter::Instance().value = 5;
  EXPECT_EQ(Counter::Instance().value, 5);
  Counter::Destroy();
  EXPECT_EQ(Counter::Instance().value, 0);
}

TEST(SingletonTest, BehaviourSingletonsMakeTheirOwnPersistentObject) {
  Engine engine;
  AudioProbe* audio = AudioProbe::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(AudioProbe::Instance(), audio);
  EXPECT_EQ(audio->gameObject()->name(), "[AudioProbe]");
  EXPECT_EQ(audio->gameObject()->sceneHandle(), Engine::kDontDestroyOnLoadScene);

  LoomProbe* loom = LoomProbe::GetSingleton();
  EXPECT_EQ(loom->gameObject()->name(), "LoomProbe");
  EXPECT_EQ(loom->gameObject()->sceneHandle(), Engine::kDontDestroyOnLoadScene);

  // A copy placed by hand is not the instance.
  GameObject::Create("hand")->AddComponent<AudioProbe>();
  EXPECT_EQ(AudioProbe::Instance(), audio);

  // Destroying the game object takes the component along, so the next Instance call must build a
  // new one rather than hand out the dead pointer.
  Object::DestroyImmediate(audio->gameObject());
  AudioProbe* again = AudioProbe::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject()->name(), "[AudioProbe]");
}

TEST(SingletonTest, BehaviourSingletonIsForgottenWithItsEngine) {
  {
    Engine engine;
    AudioProbe::Instance();
  }
  // Existing looks without creating, so null here shows that the pointer did not outlive the
  // engine.
  EXPECT_EQ(AudioProbe::Existing(), nullptr);
  Engine engine;
  EXPECT_NE(AudioProbe::Instance(), nullptr);
}

class SettingsAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = Resources::Root();
    dir = fs::temp_directory_path() / ("tagalong-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    Resources::SetRoot(dir);
    // An instance made earlier would hold settings from the old root; without this the test would
    // read those instead of its own files.
    SdkConfig::Destroy();
  }
  void TearDown() override {
    SdkConfig::Destroy();
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
  }
  // The stream is a temporary, so it is closed and its text written by the end of the statement,
  // before an Instance call reads the file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "config" / name) << text; }
  fs::path oldRoot, dir;
};

TEST_F(SettingsAssetTest, SuffixesAreTriedInOrderAndMissingFieldsKeepDefaults) {
  Write("SdkConfig.json", R"({"adSettings":{"video_ad_enabled":false}})");
  EXPECT_FALSE(SdkConfig::Instance().adSettings.video_ad_enabled);
  EXPECT_TRUE(SdkConfig::Instance().adSettings.inter_ad_enabled);

  SdkConfig::Destroy();
  Write("SdkConfig_Android.json", R"({"adSettings":{"banner_ad_enabled":false}})");
  EXPECT_FALSE(SdkConfig::Instance().adSettings.banner_ad_enabled);
  // The first file found is the sole source and nothing is merged: the plain file still turns
  // video off, yet the default true is seen because the Android file does not mention it.
  EXPECT_TRUE(SdkConfig::Instance().adSettings.video_ad_enabled);

  SdkConfig::Destroy();
  Write("SdkConfig_TapTap.json", R"({"adSettings":{"inter_ad_enabled":false}})");
  EXPECT_FALSE(SdkConfig::Instance().adSettings.inter_ad_enabled);
  EXPECT_TRUE(SdkConfig::Instance().adSettings.banner_ad_enabled);
}

TEST_F(SettingsAssetTest, NoAssetGivesDefaults) {
  const AdSettings& s = SdkConfig::Instance().adSettings;
  EXPECT_TRUE(s.inter_ad_enabled && s.banner_ad_enabled && s.video_ad_enabled);
}

}  // namespace
