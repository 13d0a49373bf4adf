/*
 * Spends the saved gold on upgrades and then puts on the highest skin level reached, one time for
 * each upgrade strip that appears outside a match. Plan runs from Update and does nothing until a
 * strip shows whose instance id differs from plannedStrip_ and whose buttons are all initialized.
 * Pending makes the id test without acting, so a caller can hold back until the choices are made.
 * Gold, skin level and worn skin all live in GameSave, which the steps read afresh.
 */
#include "game/autoplay/MetaPlanner.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/home/UIUpgradeButton.h"
#include "game/ui/home/UIUpgradeTab.h"
#include "game/ui/kit/UIManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(MetaPlanner);

namespace {
// Every buy takes at least the price of level 0, so this many cover any purse; it only guards
// against a button that takes no coins.
constexpr int kMaxBuys = 10000;

bool MatchRuns() {
  const LevelManager* level = LevelManager::Instance();
  return level && level->GameReady;
}
}  // namespace

UIUpgradeTab* MetaPlanner::ShownStrip() const {
  const UIManager* ui = UIManager::Instance();
  if (!ui || MatchRuns()) return nullptr;
  return ui->gameObject()->GetComponentInChildren<UIUpgradeTab>(false);
}

bool MetaPlanner::Pending() const {
  const UIUpgradeTab* strip = ShownStrip();
  return strip && strip->GetInstanceID() != plannedStrip_;
}

std::vector<UIUpgradeButton*> MetaPlanner::ButtonsOf(const UIUpgradeTab* strip) {
  std::vector<UIUpgradeButton*> buttons;
  for (Transform* child : strip->transform()->children())
    if (auto* b = child->gameObject()->GetComponent<UIUpgradeButton>()) buttons.push_back(b);
  return buttons;
}

void MetaPlanner::Plan() {
  UIUpgradeTab* strip = ShownStrip();
  if (!strip || strip->GetInstanceID() == plannedStrip_) return;
  const std::vector<UIUpgradeButton*> buttons = ButtonsOf(strip);
  // The frame the home screen is made its buttons may not know their prices yet.
  for (const UIUpgradeButton* b : buttons)
    if (!b->initialized()) return;
  // Stored only past the readiness check, so a strip with unready buttons is tried again next
  // frame and Pending stays true until then.
  plannedStrip_ = strip->GetInstanceID();
  BuyUpgrades(buttons);
  WearNewestSkin();
}

UIUpgradeButton* MetaPlanner::CheapestAffordable(const std::vector<UIUpgradeButton*>& buttons, int gold) {
  UIUpgradeButton* best = nullptr;
  // The strict comparison keeps the first of equal prices: with 50 gold and costs 60, 30, 30, the
  // second button wins.
  for (UIUpgradeButton* b : buttons)
    if (b && b->upgradeCost <= gold && (!best || b->upgradeCost < best->upgradeCost)) best = b;
  return best;
}

void MetaPlanner::BuyUpgrades(const std::vector<UIUpgradeButton*>& buttons) {
  for (int i = 0; i < kMaxBuys; ++i) {
    const int gold = GameSave::Data().gold;
    UIUpgradeButton* pick = CheapestAffordable(buttons, gold);
    if (!pick) return;
    Log::Info("automatic player: buys upgrade {} level {} for {} of {} coins", pick->curIndex,
              pick->GetAbilityLevel() + 1, pick->upgradeCost, gold);
    pick->OnButtonDown("buy");
    if (GameSave::Data().gold >= gold) return;  // the press took nothing: stop rather than loop
  }
}

int MetaPlanner::NewestUnlockedSkin() {
  const int levels = static_cast<int>(ConfigManager::SkinIdList.size());
  // The level counts from 1 and the skin index from 0: with 5 skins, levels 0 and 1 give 0, 3
  // gives 2 and 9 gives 4. The list needs at least one entry, as std::clamp requires an upper
  // bound no lower than 1 here.
  return std::clamp(GameSave::Data().skinRewardLevel, 1, levels) - 1;
}

void MetaPlanner::WearNewestSkin() {
  GameSave::SaveData& save = GameSave::Data();
  const int skin = NewestUnlockedSkin();
  if (save.userSkinIndex == skin) return;
  Log::Info("automatic player: wears skin level {}", skin);
  // The save changes before the event goes out, so a listener that reads it finds the new index.
  save.userSkinIndex = skin;
  GameSave::Save();
  GlobalEvent::Dispatcher(GlobalEvents::OnSelectPlayerSkin, skin);
}
