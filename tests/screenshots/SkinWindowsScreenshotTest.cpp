/*
 * Draws the match scene offscreen to check the skin pictures, the skin shop and the skin unlock
 * window, by pixel coverage and by the state of their widgets. The fixture resets the shared save
 * and event bus and starts a fresh scene for each test; a test then edits the save, opens a window
 * through UIManager and calls Shoot. Shoot drives the engine clock forward, so besides writing a
 * picture it is what lets the window's animation advance between checks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiAll.h"
#include "game/core/AgentManager.h"
#include "game/core/AgentModel.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/MatchModules.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/skins/CellShopItem.h"
#include "game/ui/skins/ModelPreviewManager.h"
#include "game/ui/skins/SkinPreviews.h"
#include "game/ui/skins/UISkinShop.h"
#include "game/ui/skins/UISkinUnlock.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/screenshots/MatchSceneHome.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Share of pixels a character covers: not blank, not a filled square.
float Coverage(const std::vector<uint8_t>& rgba) {
  size_t shown = 0;
  // Starts at byte 3 and steps by 4 to visit only the alpha of each RGBA pixel; more than half
  // opaque counts as shown.
  for (size_t i = 3; i < rgba.size(); i += 4) shown += rgba[i] > 128 ? 1 : 0;
  // Size over 4 is the pixel count, so 25 shown out of 100 pixels gives 0.25. Empty input returns
  // 0 instead of dividing by zero.
  return rgba.empty() ? 0.0f : static_cast<float>(shown) / static_cast<float>(rgba.size() / 4);
}

// The match scene drawn offscreen at the phone's size, with a save in the state a test sets.
class SkinWindowsScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    TAGALONG_REQUIRE_GL(gl, kWidth, kHeight);
    Resources::SetRoot(TAGALONG_TEST_ASSETS);
    // An engine torn down by a test does not switch its components off, so the bus may still
    // list a previous scene's listeners: a dispatch would reach freed objects.
    QorEvents::GlobalEvent::Dispose();
    // Reset before the scene starts, so its components come up on default progress and not on what
    // an earlier test left in the shared save.
    GameSave::Data() = GameSave::SaveData();
    engine_ = screenshots::StartMatchSceneHome(renderer_);
    ASSERT_TRUE(engine_);
  }
  void TearDown() override {
    // The engine goes first, while the bus and the preview cache its components may use are still
    // intact; those two are static and outlive it, so they are emptied by hand.
    engine_.reset();
    QorEvents::GlobalEvent::Dispose();
    SkinPreviews::Clear();
  }
  /// Runs until a capture `seconds` from now is written to build/screenshots/`file`.
  void Shoot(const char* file, double seconds) {
    const std::filesystem::path out = std::filesystem::path(TAGALONG_TEST_ASSETS).parent_path() / "screenshots" / file;
    std::filesystem::create_directories(out.parent_path());
    // An old picture must go, or the read at the end could succeed on a file from an earlier run.
    std::filesystem::remove(out);
    // The due time is absolute on the engine clock, hence the added Time::time: a second Shoot in
    // one test counts from where the first one stopped.
    renderer_->RequestCapture(out.string(), Time::time + seconds);
    // At most 600 frames, 10 s of game time, so keep `seconds` well below that.
    for (int f = 0; f < 600 && !renderer_->captureDone(); ++f) engine_->Tick(1.0f / 60.0f);
    ASSERT_TRUE(renderer_->captureSucceeded()) << out;
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(ReadImageRgba(out.string(), w, h, error).empty()) << error;
  }

  std::unique_ptr<Engine> engine_;
  Renderer* renderer_ = nullptr;
};

TEST_F(SkinWindowsScreenshot, EverySkinHasAPictureDrawnFromItsModel) {
  for (int skin : ConfigManager::SkinIdList) {
    SpritePtr sprite = SkinPreviews::GetSprite(skin);
    ASSERT_NE(sprite, nullptr) << skin;
    EXPECT_EQ(sprite->name, SkinPreviews::SpriteName(skin));
    const float covered = Coverage(sprite->texture->bytes());
    EXPECT_GT(covered, 0.05f) << sprite->name << ": the character shows";
    EXPECT_LT(covered, 0.6f) << sprite->name << ": around it stays clear";
  }
}

TEST_F(SkinWindowsScreenshot, TheShopShowsTheOwnedSkinsAndTheNextOne) {
  // Sets the progress checked further down: 120 of the 250 people needed for the next skin.
  GameSave::Data().collectPeople = 120;
  UISkinShop* shop = UIManager::Instance()->GetWindow<UISkinShop>();
  ASSERT_NE(shop, nullptr);
  shop->Init(nullptr);
  engine_->Tick(1.0f / 60.0f);
  // Scrolled to the end, where the next skin waits.
  shop->scrollRect->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.0f);
  Shoot("skin_shop.png", 0.8);
  int pictured = 0;
  // Searching with rfind from position 0 is a prefix test, so only unlocked cells whose sprite
  // name begins with the preview path are counted.
  for (CellShopItem* cell : shop->gameObject()->GetComponentsInChildren<CellShopItem>())
    if (cell->isUnlock && cell->mSkinImage->sprite && cell->mSkinImage->sprite->name.rfind("preview/chara_", 0) == 0)
      ++pictured;
  EXPECT_EQ(pictured, ConfigManager::StartSkinLevel);
  int previews = 0;
  for (CellShopItem* cell : shop->gameObject()->GetComponentsInChildren<CellShopItem>())
    if (cell->gameObject()->activeInHierarchy() && !cell->isUnlock) {
      ++previews;
      ASSERT_NE(cell->mNextSkinPreview.get(), nullptr);
      EXPECT_TRUE(cell->mNextSkinPreview->gameObject()->activeInHierarchy());
      EXPECT_EQ(cell->mNextSkinPreview->GetComponent<Image>()->sprite, ModelPreviewManager::Instance()->sprite());
      // The progress is the share still missing: 1 - 120 / 250 = 0.52.
      EXPECT_NEAR(cell->mNextSkinPreview->progress(), 1.0f - 120.0f / 250.0f, 1e-4f);
    }
  // However many skins remain locked, a single active cell stands for the next one.
  EXPECT_EQ(previews, 1);

  // Picking a skin dresses the leader standing behind the shop at once.
  for (CellShopItem* cell : shop->gameObject()->GetComponentsInChildren<CellShopItem>())
    if (cell->isUnlock && cell->index == 4) cell->OnSelectCell();
  const AgentManager* registry = AgentManager::Instance();
  ASSERT_NE(registry, nullptr);
  const int skin = ConfigManager::GetSkin(4);
  EXPECT_EQ(registry->playerTeamData->skin, skin);
  const PlayerAgent* leader = registry->playerLeader.get();
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(leader->agentModel->model.get(), nullptr);
  // Drops the eight characters of "preview/" to leave the bare model name.
  const std::string model = SkinPreviews::SpriteName(skin).substr(8);  // "chara_NN"
  // Another prefix test, so the live model's name may carry a suffix after "chara_NN".
  EXPECT_EQ(leader->agentModel->model->name().rfind(model, 0), 0u) << leader->agentModel->model->name();
}

TEST_F(SkinWindowsScreenshot, TheUnlockFillsTheNextSkinsSilhouette) {
  UISkinUnlock* window = UIManager::Instance()->GetWindow<UISkinUnlock>();
  ASSERT_NE(window, nullptr);
  window->Init(400);
  Shoot("skin_unlock.png", 0.5);
  ModelPreviewManager* preview = ModelPreviewManager::Instance();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(window->colorMask->GetComponent<Image>()->sprite, preview->sprite());
  // The preview is drawn live by a camera, so its pixels are read back from the render texture,
  // where the shop pictures above hold theirs in bytes().
  const float covered = Coverage(preview->sprite()->texture->renderTexture()->ReadPixels());
  EXPECT_GT(covered, 0.03f) << "the preview camera draws the next skin";
  EXPECT_LT(covered, 0.6f);

  // 250 people in, the first skin to earn is celebrated in full colour under its light.
  Shoot("skin_unlock_new.png", 1.1);
  EXPECT_EQ(GameSave::Data().skinRewardLevel, ConfigManager::StartSkinLevel + 1);
  EXPECT_FALSE(window->startScroll);
  EXPECT_GT(window->lightPic->color.a, 0.9f);
  // The mask tracks what is still missing, so 0 means the silhouette has been fully uncovered.
  EXPECT_FLOAT_EQ(window->colorMask->progress(), 0.0f);
}

}  // namespace
