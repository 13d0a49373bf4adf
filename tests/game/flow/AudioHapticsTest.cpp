#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "game/flow/AudioManager.h"
#include "game/flow/InputPhoneVibrate.h"
#include "game/flow/VibrationController.h"
#include "game/world/MatchSounds.h"
#include "game/world/SceneMusic.h"

using namespace engine;
using QorNative::Vibrations::HapticTypes;
using QorNative::Vibrations::VibrationController;
namespace fs = std::filesystem;

// Receives the phone-jolt action of the test scene.
struct ShakeCounter : Behaviour {
  int hits = 0;
  void OnShake() { ++hits; }
};
ENGINE_TEST_COMPONENT(ShakeCounter, OnShake);

namespace {

// The game's real sound files (synthesised at build time), preferences in a fresh folder.
class AudioHapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("tagalong-flow-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    AudioClip::ClearCache();
    engine_ = std::make_unique<Engine>();
    AudioSystem::Install(*engine_, /*openDevice=*/false);
  }
  void TearDown() override {
    engine_.reset();
    Device::SetModelNameForTests(std::nullopt);
    fs::remove_all(dir_);
  }
  // Frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) engine_->Tick(1.0f / 60.0f);
  }
  static int OneShotObjects() {
    int n = 0;
    for (auto* root : Engine::Get()->Roots(Engine::Get()->activeSceneHandle()))
      if (root->gameObject()->name() == "One shot audio" && !root->gameObject()->isDestroying()) ++n;
    return n;
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AudioHapticsTest, EveryNamedEffectOfTheGameLoads) {
  for (const char* name : {"btn_click", "btn_buy", "btn_close", "btn_error", "star", "rank_up", "collect", "upgrade",
                           "swap", "shoot", "firework0", "firework1", MatchSounds::AxeHit, MatchSounds::BuildingFall,
                           MatchSounds::CarBreak, MatchSounds::LeaderEaten, MatchSounds::RingShrink}) {
    auto clip = AudioClip::Load(std::string(AudioManager::PATH_SE) + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length, 0.0f) << name;
  }
}

TEST_F(AudioHapticsTest, WithTheSoundOffNothingPlaysNowOrLater) {
  auto* audio = AudioManager::Instance();
  audio->SetSoundOpen(false);
  audio->Play("btn_click");
  audio->PlayAtPoint("btn_click", Vector3(1, 0, 2));
  audio->DelayPlay(0.2f, "btn_click");
  audio->DelayPlayAtPoint(0.2f, "btn_click", Vector3(1, 0, 2));
  audio->SetSoundOpen(true);  // switched back on before the delays run out
  Run(0.1);
  EXPECT_FALSE(audio->IsPlayingSE());
  Run(0.2);
  EXPECT_FALSE(audio->IsPlayingSE());
  EXPECT_EQ(OneShotObjects(), 0);

  // A delayed play asked for while on is dropped if the switch goes off before it is due.
  audio->DelayPlay(0.2f, "btn_click");
  audio->SetSoundOpen(false);
  Run(0.3);
  EXPECT_FALSE(audio->IsPlayingSE());

  audio->SetSoundOpen(true);
  audio->DelayPlay(0.2f, "btn_click");
  audio->DelayPlayAtPoint(0.2f, "btn_click", Vector3(1, 0, 2));
  Run(0.1);
  EXPECT_FALSE(audio->IsPlayingSE());
  Run(0.15);
  EXPECT_TRUE(audio->IsPlayingSE());
  EXPECT_EQ(OneShotObjects(), 1);
}

TEST_F(AudioHapticsTest, OnlyOnceStayBlocksANameForOneClipLength) {
  auto* audio = AudioManager::Instance();
  const float length = AudioClip::Load("audio/se/collect")->length;
  ASSERT_GT(length, 0.2f);
  audio->Play("collect", 1.0f, true);
  Run(0.1);
  audio->Play("collect", 1.0f, true);  // still blocked: must not start a second voice
  EXPECT_GT(audio->BlockedFor("collect"), 0.0f);
  Run(length - 0.1 + 0.05);
  // Had the second call played, it would still be sounding now.
  EXPECT_FALSE(audio->IsPlayingSE());
  EXPECT_LT(audio->BlockedFor("collect"), 0.0f);
  audio->Play("collect", 1.0f, true);
  EXPECT_TRUE(audio->IsPlayingSE());

  // Plain plays of the same name are never blocked and do not block.
  audio->Stop();
  audio->Play("star");
  audio->Play("star");
  EXPECT_LT(audio->BlockedFor("star"), 0.0f);
  EXPECT_TRUE(audio->IsPlayingSE());
}

TEST_F(AudioHapticsTest, AMissingEffectPlaysNothingAndBlocksNothing) {
  auto* audio = AudioManager::Instance();
  audio->Play("no_such_sound", 1.0f, true);
  EXPECT_FALSE(audio->IsPlayingSE());
  EXPECT_LT(audio->BlockedFor("no_such_sound"), 0.0f);
}

TEST_F(AudioHapticsTest, SwitchesAreReadOnceAndStoredAtEveryChange) {
  EXPECT_TRUE(AudioManager::Instance()->canPlaySound);
  EXPECT_TRUE(AudioManager::Instance()->canPlayMusic);
  AudioManager::Instance()->SetSoundOpen(false);
  AudioManager::Instance()->SetMusicOpen(false);
  EXPECT_EQ(Prefs::GetInt(AudioManager::kSoundKey, -1), 0);
  EXPECT_EQ(Prefs::GetInt(AudioManager::kMusicKey, -1), 0);
  Object::DestroyImmediate(AudioManager::Instance()->gameObject());
  auto* fresh = AudioManager::Instance();
  EXPECT_FALSE(fresh->canPlaySound);
  EXPECT_FALSE(fresh->canPlayMusic);
}

TEST_F(AudioHapticsTest, MusicSwitchedOffStaysMutedAfterAnAdvertisement) {
  auto* audio = AudioManager::Instance();
  AudioSource* bgm = audio->curAudioBGM.get();
  ASSERT_NE(bgm, nullptr);
  EXPECT_TRUE(bgm->loop);
  bgm->clip = AudioClip::Load(std::string(AudioManager::PATH_BGM) + "main");
  ASSERT_NE(bgm->clip, nullptr);
  bgm->volume = 0.8f;

  audio->SetMusicOpen(false);
  EXPECT_TRUE(bgm->mute);
  audio->PauseBGM();
  EXPECT_FLOAT_EQ(audio->pauseCacheMusicVolume(), 0.8f);
  audio->RemuseBGM();
  EXPECT_TRUE(bgm->mute);

  audio->SetMusicOpen(true);
  EXPECT_FALSE(bgm->mute);
  audio->PauseBGM();
  EXPECT_TRUE(bgm->mute);
  audio->RemuseBGM();
  EXPECT_FALSE(bgm->mute);
  EXPECT_FLOAT_EQ(bgm->volume, 0.6f);
}

// The match scene's music: looped on the music source, governed by the music switch, and left
// running when the next scene asks for the same tune.
TEST_F(AudioHapticsTest, SceneMusicLoopsOnTheMusicSourceBehindTheSwitch) {
  auto* audio = AudioManager::Instance();
  audio->SetMusicOpen(false);
  GameObject::Create("Music")->AddComponent<SceneMusic>();
  Run(0.1);
  AudioSource* bgm = audio->curAudioBGM.get();
  ASSERT_NE(bgm, nullptr);
  ASSERT_NE(bgm->clip, nullptr);
  EXPECT_EQ(bgm->clip, AudioClip::Load(std::string(AudioManager::PATH_BGM) + "main"));
  EXPECT_TRUE(bgm->loop);
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_TRUE(bgm->mute) << "the player switched the music off";
  audio->SetMusicOpen(true);
  Run(1.0);
  audio->PlayMusic("main", 0.6f);
  EXPECT_FALSE(bgm->mute);
  EXPECT_GT(bgm->time(), 0.9f) << "the same tune goes on, not from the start";
}

// A crowd's hundreds of blows are heard one at a time: a name plays again only once its last
// play has sounded out, and nothing plays with the sound switched off.
TEST_F(AudioHapticsTest, MatchSoundsHoldBackRepeatsAndFollowTheSoundSwitch) {
  auto* audio = AudioManager::Instance();
  const float length = AudioClip::Load(std::string(AudioManager::PATH_SE) + MatchSounds::AxeHit)->length;
  for (int i = 0; i < 400; ++i) MatchSounds::PlayEverywhere(MatchSounds::AxeHit, 0.5f);
  EXPECT_NEAR(audio->BlockedFor(MatchSounds::AxeHit), length, 1e-4f);
  Run(length + 0.05);
  EXPECT_LT(audio->BlockedFor(MatchSounds::AxeHit), 0.0f);
  audio->SetSoundOpen(false);
  MatchSounds::PlayEverywhere(MatchSounds::RingShrink, 1.0f);
  EXPECT_LT(audio->BlockedFor(MatchSounds::RingShrink), 0.0f) << "nothing played";
  EXPECT_FALSE(audio->IsPlayingSE());
}

TEST_F(AudioHapticsTest, VibrationStartsByDeviceModel) {
  struct Case {
    const char* model;
    bool on;
  };
  for (const Case& c :
       {Case{"Pixel 7", true}, Case{"iPhone8,1", false}, Case{"iPhone10,3", true}, Case{"iPhone9,2", true},
        Case{"iPad7,5", false}, Case{"iPhone", false}, Case{"iPhoneX,1", false}}) {
    Prefs::DeleteAll();
    Device::SetModelNameForTests(std::string(c.model));
    auto* vibration = VibrationController::Instance();
    EXPECT_EQ(vibration->canVibrate, c.on) << c.model;
    EXPECT_EQ(Prefs::GetInt(VibrationController::kVibrateKey, -1), c.on ? 1 : 0) << c.model;
    Object::DestroyImmediate(vibration->gameObject());
  }
  // Once stored, the player's choice wins over the device.
  Prefs::DeleteAll();
  Device::SetModelNameForTests(std::string("Pixel 7"));
  VibrationController::Instance()->SetVibrate(false);
  Object::DestroyImmediate(VibrationController::Instance()->gameObject());
  EXPECT_FALSE(VibrationController::Instance()->canVibrate);
}

TEST_F(AudioHapticsTest, PulsesFollowTheSwitchAndTheSchedule) {
  Device::SetModelNameForTests(std::string("Pixel 7"));
  auto* vibration = VibrationController::Instance();
  std::vector<HapticTypes> pulses;
  vibration->playPulse = [&](HapticTypes t) { pulses.push_back(t); };

  vibration->Haptic(HapticTypes::MediumImpact);
  vibration->Impact();
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0], HapticTypes::MediumImpact);
  EXPECT_EQ(pulses[1], HapticTypes::LightImpact);

  pulses.clear();
  vibration->ImpactSustain(0.3f, 1.0f, 0.5f);
  Run(0.75);
  EXPECT_TRUE(pulses.empty());  // the delay, then a first interval
  Run(1.5);
  EXPECT_EQ(pulses.size(), 4u);

  pulses.clear();
  vibration->ImpactSustain(0.0f, 1.0f, 0.0f);  // no interval: one pulse, never an endless one
  Run(0.5);
  EXPECT_EQ(pulses.size(), 1u);

  pulses.clear();
  vibration->SetVibrate(false);
  vibration->Impact();
  vibration->DelayImpact(0.1f);
  Run(0.2);
  EXPECT_TRUE(pulses.empty());
}

TEST_F(AudioHapticsTest, OnlyASuddenJoltTowardPlusXFiresThePhoneActions) {
  auto* input = GameObject::Create("shaker")->AddComponent<InputPhoneVibrate>();
  auto* receiver = GameObject::Create("receiver")->AddComponent<ShakeCounter>();
  input->OnPhoneVibrate.push_back({receiver->gameObject(), "OnShake"});
  struct Step {
    float x;
    int hitsAfter;
  };
  // Still, a jolt of 1.5 g to +x, back again (a jump toward -x), a slow drift, a jolt of exactly 1 g.
  for (const Step& s : {Step{0.0f, 0}, Step{1.5f, 1}, Step{0.0f, 1}, Step{0.5f, 1}, Step{1.0f, 1}, Step{2.01f, 2}}) {
    Input::acceleration = Vector3(s.x, 0, -1);
    Run(1.0 / 60.0);
    EXPECT_EQ(receiver->hits, s.hitsAfter) << "at x = " << s.x;
  }
  Input::acceleration = Vector3::zero;
}

}  // namespace
