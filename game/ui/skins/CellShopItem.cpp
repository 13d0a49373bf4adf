/*
 * Shows one shop cell as an unlocked skin or as the next one to earn, and makes an unlocked skin
 * the player's choice when tapped. Init compares the cell's index with the saved reward level and
 * sets `isUnlock`, which OnSelectCell later relies on. The progress helpers work from the same
 * save data: the people collected against the cost of the next skin.
 */
#include "game/ui/skins/CellShopItem.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/screens/ScreenServices.h"
#include "game/ui/skins/ModelPreviewManager.h"
#include "game/ui/skins/SkinPreviews.h"

using namespace engine;
using namespace QorEvents;

ENGINE_COMPONENT(CellShopItem);

void CellShopItem::Awake() {
  Ref<CellShopItem> self(this);
  auto select = [self] {
    if (CellShopItem* cell = self.get()) cell->OnSelectCell();
  };
  if (Button* button = mButton.get()) button->onClick.AddListener(select);
  // The locked cell's own button is off, yet a tap on it must still answer with the error sound.
  if (GameObject* next = mNextSkin.get())
    if (auto* tap = next->GetComponent<Button>()) tap->onClick.AddListener(select);
}

// The summed cost less the people collected, held at 0: a sum of 100 with 70 collected leaves 30.
int CellShopItem::PeopleMissing() {
  const GameSave::SaveData& save = GameSave::Data();
  return std::max(0, ConfigManager::GetSkinSumCost(save.skinRewardLevel) - save.collectPeople);
}

float CellShopItem::NextSkinProgress() {
  const GameSave::SaveData& save = GameSave::Data();
  const int need = ConfigManager::GetSkinCost(save.skinRewardLevel);
  if (need <= 0) return 1.0f;
  // Measured against the cost of this one skin: with a cost of 40 and 30 people missing, progress
  // is 0.25. If more are missing than the skin costs, it stays at 0.
  return 1.0f - std::clamp(static_cast<float>(PeopleMissing()) / static_cast<float>(need), 0.0f, 1.0f);
}

void CellShopItem::ShowNextSkinPreview() {
  ColorMask* mask = mNextSkinPreview.get();
  if (!mask) return;
  ModelPreviewManager* preview = ModelPreviewManager::Instance();
  SpritePtr picture = preview ? preview->sprite() : nullptr;
  mask->gameObject()->SetActive(picture != nullptr);
  if (!picture) return;
  if (auto* image = mask->GetComponent<Image>()) image->sprite = picture;
  // The mask takes the share still missing, so a progress of 0.25 sets 0.75.
  mask->set_progress(1.0f - NextSkinProgress());
}

void CellShopItem::Init(int index_) {
  const GameSave::SaveData& save = GameSave::Data();
  index = index_;
  if (GameObject* next = mNextSkin.get()) next->SetActive(false);
  // With a reward level of 3, cells 0 to 2 are unlocked. Any other index, negative ones included,
  // becomes the locked cell and previews skin 3.
  if (index < 0 || index >= save.skinRewardLevel) {
    isUnlock = false;
    skin = ConfigManager::GetSkin(save.skinRewardLevel);
    if (Image* image = mSkinImage.get()) image->gameObject()->SetActive(false);
    if (Button* button = mButton.get()) button->interactable = false;
    if (GameObject* next = mNextSkin.get()) next->SetActive(true);
    if (Text* number = mNumberText.get()) number->text = std::to_string(PeopleMissing());
    ShowNextSkinPreview();
  } else {
    isUnlock = true;
    skin = ConfigManager::GetSkin(index);
    if (Image* image = mSkinImage.get()) {
      image->gameObject()->SetActive(true);
      image->sprite = SkinPreviews::GetSprite(skin);
      // Without a sprite the image stays active but fully transparent.
      image->color = image->sprite ? Color::white : Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
    if (Button* button = mButton.get()) button->interactable = true;
  }
  if (GameObject* box = mSelectBox.get()) box->SetActive(index == save.userSkinIndex);
}

void CellShopItem::OnSelectCell() {
  if (!isUnlock) {
    PlayButtonSound("btn_error");
    return;
  }
  GameSave::Data().userSkinIndex = index;
  // Saved before the event goes out, so listeners that read the save find the new choice. The
  // select box is not touched here; it follows the save when Init runs again.
  GameSave::Save();
  GlobalEvent::Dispatcher(GlobalEvents::OnSelectPlayerSkin, index);
  PlayButtonSound("btn_click");
}
