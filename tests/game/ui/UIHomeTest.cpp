/*
 * Opens the home screen prefab on a test canvas and checks the player name, the badge and finger
 * for new buildings, the collect button's punch, the settings panel and the skin preview. Apart
 * from the pure name cases, the tests share a fixture that starts with empty preferences, sounds
 * without a device and a counter for refresh events. A test that needs save data or switches
 * writes them before it opens the screen, because the screen takes them in while it starts.
 * Opening a second screen stands for the next start of the game.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UIAtlasFrame.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/VibrationController.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UISettingButton.h"
#include "tests/game/ui/UiWorld.h"

using namespace engine;
using namespace QorEvents;
using QorNative::Vibrations::HapticTypes;
using QorNative::Vibrations::VibrationController;
namespace fs = std::filesystem;

namespace {

// The save keeps building states as plain ints, so the enum values are cast once here to fill and
// compare whole vectors.
constexpr int kLocked = static_cast<int>(UnlockBuildingState::LOCKED);
constexpr int kNew = static_cast<int>(UnlockBuildingState::HAS_COLLECT);
constexpr int kAnnounced = static_cast<int>(UnlockBuildingState::HAS_COLLECT_ENTER_HOME);
constexpr int kUnlocked = static_cast<int>(UnlockBuildingState::UNLOCK);

// The shipped home screen on a canvas, preferences in a folder of the test's own, sounds counted
// on the effect source without an audio device.
class HomeScreenTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side apart. The folder
  // is wiped first because an earlier process may have had the same id and left its file there,
  // and the preferences are opened only once the folder exists.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-home-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    AudioSystem::Install(world.engine, /*openDevice=*/false);
    GlobalEvent::Addlistener(GlobalEvents::OnRefreshPlayerTeamData, GlobalDelegate<>(this, [this] { ++refreshes; }));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A fresh home screen, as a scene load makes one, after its first frame.
  UIHome* OpenHome() {
    GameObject* prefab = Resources::LoadPrefab("ui/UIHome");
    EXPECT_NE(prefab, nullptr);
    GameObject* go = InstantiateObject(prefab, world.canvas->transform());
    world.Run(1.0f / 60.0f);
    return go->GetComponent<UIHome>();
  }
  static GameObject* Child(UIHome* home, const char* path) {
    Transform* t = home->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  static std::string Placeholder(UIHome* home) {
    return Child(home, "Safe/Fit/Content/NameField/Placeholder")->GetComponent<Text>()->text;
  }
  static bool BadgeLit(UIHome* home) { return Child(home, "Safe/Fit/Content/collect/Badge")->activeSelf(); }
  static bool FingerShown(UIHome* home) { return home->mTipsFinger->activeSelf(); }
  static int Clicks() { return AudioManager::Instance()->curAudioSE->oneShotCount(); }

  uitest::UiWorld world;
  fs::path dir_;
  int refreshes = 0;
};

TEST(HomeNameTest, StoredNamesAreMadeFitForTheField) {
  const std::string longName(10000, 'x');
  struct Case {
    std::string stored, shown;
  };
  // The literals with control or broken bytes are split because a hex escape takes in every hex
  // digit after it: \x01B would be one character, 0x1B, and \xfeb would be too large for a byte.
  // The Chinese name has 18 characters in 54 bytes; 16 characters, 48 bytes, remain.
  const Case cases[] = {
      {"Anna", "Anna"},
      {longName, std::string(UIHome::kNameLimit, 'x')},
      {"A\x01"
       "B\nC\r\tD\x7f",
       "ABCD"},  // control characters go
      {"Bo\xff\xfe"
       "b",
       "Bob"},                                                                       // so do bytes that are no UTF-8
      {"熊猫快跑熊猫快跑熊猫快跑熊猫快跑熊猫", "熊猫快跑熊猫快跑熊猫快跑熊猫快跑"},  // characters, not bytes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UIHome::SaneName(c.stored), c.shown) << c.stored.substr(0, 20);
}

TEST_F(HomeScreenTest, TheDefaultNameLeavesTheFieldEmptyUnderTheHint) {
  GameSave::Data().highScore = 57;
  UIHome* home = OpenHome();
  EXPECT_EQ(home->nameField->text(), "");
  EXPECT_EQ(Placeholder(home), UIHome::kDefaultNamePlaceholder);
  EXPECT_EQ(home->highScoreText->text, "x57");

  // Typing the default name again keeps the hint on the next start.
  home->OnChangedName("Player");
  // The first screen stays alive beside this one; the new one starts from what the edit stored.
  UIHome* next = OpenHome();
  EXPECT_EQ(next->nameField->text(), "");
  EXPECT_EQ(Placeholder(next), UIHome::kDefaultNamePlaceholder);
}

TEST_F(HomeScreenTest, ABrokenStoredNameShowsSaneAndAnEditStoresItWithinTheLimit) {
  GameSave::Data().userName = std::string(10000, 'n') + "\x01";
  UIHome* home = OpenHome();
  EXPECT_EQ(home->nameField->text(), std::string(UIHome::kNameLimit, 'n'));
  EXPECT_EQ(home->nameField->characterLimit, UIHome::kNameLimit);
  EXPECT_EQ(GameSave::Data().userName.size(), 10001u) << "only an edit changes what is stored";

  // Sent through the field's own end-of-edit event, which also proves that the screen listens to
  // it. The bell character goes, leaving 43 letters, and the cut keeps Zed and as many z as fill
  // the limit.
  home->nameField->onEndEdit.Invoke("Zed\x07" + std::string(40, 'z'));
  EXPECT_EQ(GameSave::Data().userName, "Zed" + std::string(UIHome::kNameLimit - 3, 'z'));
  EXPECT_EQ(refreshes, 1);
  // Emptying the copy in memory first means the name seen after Load can only have come from
  // storage.
  GameSave::Data().userName.clear();
  GameSave::Load();
  EXPECT_EQ(GameSave::Data().userName, "Zed" + std::string(UIHome::kNameLimit - 3, 'z')) << "saved";

  home->OnChangedName("");  // any text, the empty one too
  EXPECT_EQ(GameSave::Data().userName, "");
  EXPECT_EQ(refreshes, 2);
}

TEST_F(HomeScreenTest, NewBuildingsLightTheBadgeOnceAndTheFingerOnlyTheFirstTimeEver) {
  struct Case {
    const char* what;
    std::vector<int> before;
    bool tipsShownBefore;
    std::vector<int> after;
    bool badge, finger;
  };
  // Only kNew entries change, to kAnnounced; locked, unlocked and already announced ones stay. The
  // badge needs at least one kNew entry, and the finger needs that and a hint not shown before.
  const Case cases[] = {
      {"two new", {kNew, kLocked, kNew, kUnlocked}, false, {kAnnounced, kLocked, kAnnounced, kUnlocked}, true, true},
      {"nothing new", {kLocked, kAnnounced}, false, {kLocked, kAnnounced}, false, false},
      {"new, hint seen", {kLocked, kNew}, true, {kLocked, kAnnounced}, true, false},
      {"no buildings", {}, false, {}, false, false},
  };
  for (const Case& c : cases) {
    GameSave::Data().unlockBuildings = c.before;
    GameSave::Data().firstTipsCollect = c.tipsShownBefore;
    UIHome* home = OpenHome();
    EXPECT_EQ(GameSave::Data().unlockBuildings, c.after) << c.what;
    EXPECT_EQ(BadgeLit(home), c.badge) << c.what;
    EXPECT_EQ(FingerShown(home), c.finger) << c.what;
    // The hint flag turns true together with a lit badge and is left alone otherwise, so a start
    // with nothing new does not use up the finger.
    EXPECT_EQ(GameSave::Data().firstTipsCollect, c.tipsShownBefore || c.badge) << c.what;
    EXPECT_TRUE(home->_cacheListBuildingCollect.empty()) << c.what;

    UIHome* next = OpenHome();  // the next start: everything was announced already
    EXPECT_FALSE(BadgeLit(next)) << c.what;
    EXPECT_FALSE(FingerShown(next)) << c.what;
  }
}

TEST_F(HomeScreenTest, TheCollectButtonPunchesASecondAfterNewBuildingsWereFound) {
  GameSave::Data().unlockBuildings = {kNew};
  UIHome* home = OpenHome();
  Transform* button = home->mButtonCollect->transform();
  // The largest swing of the button's scale away from rest over `seconds`.
  auto swing = [&](float seconds) {
    float most = 0.0f;
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
      world.Run(1.0f / 60.0f);
      most = std::max(most, std::abs(button->localScale().x - 1.0f));
    }
    return most;
  };
  // One frame ran in OpenHome, so this window ends at about 0.97 s, just short of the punch at 1
  // s. The comparison is exact: the scale must not have been touched.
  EXPECT_EQ(swing(0.95f), 0.0f);
  EXPECT_GT(swing(0.5f), 0.05f) << "punching";
  // Called only to let time pass, to about 1.67 s after opening; the result is not needed.
  swing(0.2f);
  EXPECT_EQ(button->localScale(), Vector3::one) << "back at rest";
}

TEST_F(HomeScreenTest, TheSettingsButtonOpensAndClosesThePanel) {
  UIHome* home = OpenHome();
  GameObject* panel = home->mSettingPanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  home->OnButtonDown("settings");
  EXPECT_TRUE(panel->activeSelf());
  home->OnButtonDown("settings");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HomeScreenTest, SettingsTogglesFlipTheStoredSwitchesWithOneClickHeard) {
  auto* vibration = VibrationController::Instance();
  std::vector<HapticTypes> pulses;
  vibration->playPulse = [&](HapticTypes t) { pulses.push_back(t); };
  // The switches start in different positions, so a toggle that showed a fixed frame would be
  // caught. Sound is off, so opening the panel adds no click to the count.
  AudioManager::Instance()->SetSoundOpen(false);
  AudioManager::Instance()->SetMusicOpen(true);
  vibration->SetVibrate(false);
  UIHome* home = OpenHome();
  home->OnButtonDown("settings");
  // The panel was inactive until now, so it gets a frame to start before its toggles are read.
  world.Run(1.0f / 60.0f);
  auto* panel = home->mSettingPanel->GetComponent<UISettingButton>();
  auto frame = [](Button* toggle) { return toggle->gameObject()->GetComponentInChildren<UIFrameIndex>(true)->index(); };
  EXPECT_EQ(frame(panel->mToggleSound.get()), 0) << "shows the stored state";
  EXPECT_EQ(frame(panel->mToggleMusic.get()), 1);

  // Sound off: the press itself is silent, the click after switching on is heard.
  panel->mToggleSound->Press();
  EXPECT_TRUE(AudioManager::Instance()->canPlaySound);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(Prefs::GetInt(AudioManager::kSoundKey, -1), 1);
  EXPECT_EQ(frame(panel->mToggleSound.get()), 1);
  EXPECT_EQ(Clicks(), 1);

  panel->mToggleMusic->Press();
  EXPECT_FALSE(AudioManager::Instance()->canPlayMusic);
  EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicKey, -1), 0);
  EXPECT_EQ(frame(panel->mToggleMusic.get()), 0);
  EXPECT_EQ(Clicks(), 2);

  // Vibration: one pulse when it comes on, none when it goes off.
  panel->mToggleVibration->Press();
  EXPECT_TRUE(vibration->canVibrate);
  EXPECT_EQ(pulses, std::vector<HapticTypes>{HapticTypes::LightImpact});
  panel->mToggleVibration->Press();
  EXPECT_FALSE(vibration->canVibrate);
  EXPECT_EQ(pulses.size(), 1u);
  EXPECT_EQ(Prefs::GetInt(VibrationController::kVibrateKey, -1), 0);
  EXPECT_EQ(Clicks(), 4);

  // Sound on: switching it off still clicks once, before it goes quiet.
  panel->mToggleSound->Press();
  EXPECT_FALSE(AudioManager::Instance()->canPlaySound);
  EXPECT_EQ(Clicks(), 5);
}

TEST_F(HomeScreenTest, TheQualityButtonStepsThroughTheLevelsAndStoresTheChoice) {
  Prefs::SetString(kQualityPrefKey, "medium");
  UIHome* home = OpenHome();
  home->OnButtonDown("settings");
  world.Run(1.0f / 60.0f);
  auto* panel = home->mSettingPanel->GetComponent<UISettingButton>();
  EXPECT_EQ(panel->mQualityText->text, "Medium");
  // From medium the order is high, low, medium, so three presses pass the wrap from the top level
  // to the lowest and end where they began. The stored word is lower case, the label capitalised.
  for (const char* next : {"high", "low", "medium"}) {
    panel->mQualityButton->Press();
    EXPECT_EQ(Prefs::GetString(kQualityPrefKey), next);
  }
  EXPECT_EQ(panel->mQualityText->text, "Medium");
}

TEST_F(HomeScreenTest, ThePanelFlushesThePreferencesWhenDestroyed) {
  UIHome* home = OpenHome();
  home->OnButtonDown("settings");
  world.Run(1.0f / 60.0f);
  auto* panel = home->mSettingPanel->GetComponent<UISettingButton>();
  panel->mToggleMusic->Press();
  // With the file gone, one found later must have been written after this point, as the screen
  // went away.
  fs::remove(dir_ / "prefs.json");
  Object::Destroy(home->gameObject());
  world.Run(1.0f / 60.0f);
  ASSERT_TRUE(fs::exists(dir_ / "prefs.json"));
  // Reading the file again makes sure the 0 comes from disk and not from memory.
  Prefs::Open(dir_ / "prefs.json");
  EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicKey, -1), 0);
}

TEST_F(HomeScreenTest, TheSkinPreviewFadesTheTitleAwayAndBack) {
  UIHome* home = OpenHome();
  world.Run(0.5f);  // the screen's own fade-in
  // Sending true hides the title and shrinks mRewardPeople to nothing; false brings both back.
  // Each change must be over within the 0.35 s that follow.
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, true);
  world.Run(0.35f);
  EXPECT_NEAR(home->mTitleLogo->color.a, 0.0f, 1e-4f);
  EXPECT_NEAR(home->mRewardPeople->transform()->localScale().x, 0.0f, 1e-4f);
  GlobalEvent::Dispatcher(GlobalEvents::OnChangePreviewState, false);
  world.Run(0.35f);
  EXPECT_NEAR(home->mTitleLogo->color.a, 1.0f, 1e-4f);
  EXPECT_NEAR(home->mRewardPeople->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
