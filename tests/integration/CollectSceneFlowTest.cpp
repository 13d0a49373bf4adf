// From the home scene to the collection city and back, as the buttons take the player: what the
// visit revealed is saved when the player leaves, and the home scene comes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/collect/BuildingViewManager.h"
#include "game/collect/UICollectState.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/MatchModules.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class CollectSceneFlow : public ::testing::Test {
 protected:
  // Prefs, save data, global events and the init flag are process-wide, so they are reset before
  // the engine exists; otherwise one test would start from what the previous one left.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("collect-flow-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    Layers::Reload();
    // The store lives in this test's own folder, so saving here can't touch a player's real save.
    Prefs::Open(dir_ / "prefs.json");
    Prefs::DeleteAll();
    GameSave::Destroy();
    QorEvents::GlobalEvent::Dispose();
    GameManager::hasInited = false;
    Input::Reset();
    engine_.emplace();
    InstallMatchModules(*engine_, /*openAudioDevice=*/false);
    UiSystem::Install(*engine_);
  }
  void TearDown() override {
    // The engine goes first, so its teardown still runs with the events and the save folder in
    // place.
    engine_.reset();
    QorEvents::GlobalEvent::Dispose();
    GameManager::hasInited = false;
    fs::remove_all(dir_);
  }
  // Steps whole frames of 1/60 s. The small margin absorbs float rounding in the sum: Run(0.1f)
  // gives 6 frames, and Run(1.0f / 60.0f) exactly one, as 0.01667 is no longer below 0.01657.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
      Input::BeginFrame();
      engine_->Tick(1.0f / 60.0f);
    }
  }
  static std::string ActiveScene() { return SceneManager::GetActiveScene().name; }
  // A click as the player makes it, pressed and released in one frame at the button's centre.
  void Click(const std::string& button) {
    GameObject* b = Panel() ? Panel()->transform()->Find(button)->gameObject() : nullptr;
    ASSERT_NE(b, nullptr) << button;
    Vector3 c[4];
    b->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    const Vector2 at((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    Run(1.0f / 60.0f);
  }
  // Looked up afresh on each call, since a scene change replaces the panel; null while the scene
  // has none.
  static CollectMode::UICollectState* Panel() {
    GameObject* go = GameObject::Find("UICollectState");
    return go ? go->GetComponent<CollectMode::UICollectState>() : nullptr;
  }

  fs::path dir_;
  std::optional<Engine> engine_;
};

TEST_F(CollectSceneFlow, TheCollectButtonOpensTheCityAndBackSavesWhatWasRevealedAndGoesHome) {
  // A player whose last match broke buildings 3 and 7, announced on the home screen since.
  GameSave::Data().unlockBuildings = {0, 0, 0, 2, 0, 0, 0, 2};
  GameSave::Save();
  // With memory wiped after the save, the two 2s can reach the collection city only by being
  // loaded back.
  GameSave::Data() = GameSave::SaveData();

  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameMini"));
  Run(0.1f);
  ASSERT_NE(GameManager::Instance(), nullptr);
  GameManager::Instance()->GoToCollectScene();
  Run(0.1f);
  ASSERT_EQ(ActiveScene(), "GameCollect");
  ASSERT_NE(CollectMode::BuildingViewManager::Instance(), nullptr);
  // The buildings marked 2 wait here with the higher number first, which is why 7 is revealed
  // before 3.
  EXPECT_EQ(CollectMode::BuildingViewManager::Instance()->unlockBuildCacheList, (std::vector<int>{7, 3}));
  EXPECT_GT(GameSave::Data().unlockBuildings.size(), 8u) << "sized to the collection city";

  Run(0.9f);  // building 7 is revealed, 3 is not yet
  // A revealed building is marked 3 and a waiting one 2, so this pair pins the moment between the
  // two reveals.
  ASSERT_EQ(GameSave::Data().unlockBuildings[7], 3);
  ASSERT_EQ(GameSave::Data().unlockBuildings[3], 2);
  ASSERT_NE(Panel(), nullptr);
  Panel()->OnButtonDown("close");  // focused on 7: back to the overview first
  Run(0.1f);
  EXPECT_EQ(ActiveScene(), "GameCollect");
  EXPECT_FALSE(CollectMode::BuildingViewManager::Instance()->isFocusToBuilding);
  // With no building in focus any more, the same button now leaves the scene.
  Panel()->OnButtonDown("close");
  Run(0.1f);
  EXPECT_EQ(ActiveScene(), "GameMini");

  // Memory is wiped again so that the values checked below come from the store and not from the
  // visit itself.
  GameSave::Data() = GameSave::SaveData();
  GameSave::Load();
  // Building 3 was still waiting 12 frames earlier, yet it has to be stored as revealed once the
  // player has left.
  EXPECT_EQ(GameSave::Data().unlockBuildings[3], 3);
  EXPECT_EQ(GameSave::Data().unlockBuildings[7], 3);
}

TEST_F(CollectSceneFlow, TheHelpTipsOpenOnTheirButtonAndCloseAtTheNextTouch) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("GameCollect"));
  Run(0.1f);
  ASSERT_NE(Panel(), nullptr);
  GameObject* help = Panel()->mHelpTipsBar.get();
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->activeSelf());
  Click("show_help_tips");
  EXPECT_TRUE(help->activeSelf()) << "the click that opens them does not close them";
  // Half a second and more lets the tips grow to full size before the scale is checked.
  Run(0.6f);
  EXPECT_NEAR(help->transform()->localScale().x, 1.0f, 1e-3f);
  // Unlike in Click, the press and the release fall in separate frames.
  Input::InjectPointerDown({270, 480});
  Run(1.0f / 60.0f);
  Input::InjectPointerUp({270, 480});
  Run(1.0f / 60.0f);
  EXPECT_FALSE(help->activeSelf());
}

}  // namespace
