/*
 * Ends a match: ranks the teams, fills the rows, pays the player and then leads to the skin unlock
 * window or a game reset. Init does the ranking and the payment in one go and saves, so the
 * buttons decide just whether a video adds the experience a second time. Both the close button and
 * a watched video end in Close. `rewardExp` carries the paid amount from Pay to the video
 * callback.
 */
#include "game/ui/screens/UIGameResult.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/ui/kit/UIGroupAnimate.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/CellResultRankLine.h"
#include "game/ui/screens/ScreenServices.h"
#include "game/ui/screens/SkinUnlockRequest.h"

using namespace engine;

ENGINE_COMPONENT(UIGameResult);

namespace {
constexpr float kPop = 0.5f;

void ResetGame() {
  if (GameManager* gm = GameManager::Instance()) gm->ResetGame();
}

// The skin unlock window when the scene has one that takes the request; false otherwise.
bool OpenSkinUnlock(int people, std::function<void()> then) {
  UIManager* ui = UIManager::Instance();
  const ComponentType* type = TypeRegistry::Find("UISkinUnlock");
  // On false `then` has not been called, so the caller must carry on by itself. On true it has
  // moved into the request, and the flow waits for that window to call `onClosed`.
  if (!ui || !type || !type->messages.count("OpenSkinUnlock")) return false;
  Component* window = ui->GetWindow(type);
  if (!window) return false;
  window->gameObject()->SendMessage("OpenSkinUnlock", SkinUnlockRequest{people, std::move(then)});
  return true;
}
}  // namespace

int UIGameResult::Coins(int people, int incomeLevel) {
  const float m = ConfigManager::GetAbilityValue(incomeLevel);
  // In the default rounding mode halves go to the even number: with a multiplier of 1.5, 3 people
  // give 4.5 and pay 4 coins, while 5 people give 7.5 and pay 8.
  return static_cast<int>(std::nearbyint(m * static_cast<float>(people)));
}

// A multiplier of 1.25 with 40 people pays 50 coins, so the text names 25 percent and 10 extra
// coins. With 1.1 and 3 people the 3.3 rounds back to 3, and the result is empty although the
// multiplier is above 1.
std::string UIGameResult::BonusText(int people, int incomeLevel) {
  const int coins = Coins(people, incomeLevel);
  if (coins - people <= 0) return {};
  const float m = ConfigManager::GetAbilityValue(incomeLevel);
  const int percent = static_cast<int>(std::nearbyint(m * 100.0f - 100.0f));
  return "BONUS +" + std::to_string(percent) + " %\n +" + std::to_string(coins - people);
}

// The index is a place only once the list has been sorted, which Init does before calling Pay.
int UIGameResult::PlaceOf(const std::vector<std::shared_ptr<TeamData>>& teams) {
  for (size_t i = 0; i < teams.size(); ++i)
    if (teams[i] && teams[i]->teamId == 0) return static_cast<int>(i);
  return -1;
}

void UIGameResult::Awake() {
  Ref<UIGameResult> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

// Run this once per match: Pay adds to the saved totals on every call. The sort has to come before
// FillRows and Pay, since both read places from the order of the teams.
void UIGameResult::Init() {
  if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
  if (GameObject* title = mTextTitle.get()) {
    // The tween runs from the current scale to 1, so the title has to start at zero to pop in.
    title->transform()->set_localScale(Vector3::zero);
    DOScale(title->transform(), 1.0f, kPop);
  }
  AgentManager* registry = AgentManager::Instance();
  if (registry) {
    registry->PauseAllMove = true;
    registry->SortTeamOrder();  // the list the rows show must be the final ranking
  }
  FillRows();
  if (GameObject* list = mTeamList.get())
    if (auto* group = list->GetComponent<UIGroupAnimate>()) group->PopStart();
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
  Pay();
}

void UIGameResult::FillRows() {
  GameObject* list = mTeamList.get();
  const AgentManager* registry = AgentManager::Instance();
  if (!list || !registry) return;
  // Rows are gathered in child order before any of them is reparented, so the child list does not
  // change while it is walked. Row i then shows team i; teams beyond the last row are not shown.
  std::vector<CellResultRankLine*> rows;
  for (Transform* child : list->transform()->children())
    if (auto* row = child->gameObject()->GetComponent<CellResultRankLine>()) rows.push_back(row);
  const auto& teams = registry->teams;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < teams.size() && teams[i]) {
      rows[i]->Init(static_cast<int>(i), *teams[i]);
      continue;
    }
    // More rows than teams: the spare ones leave the list before its animation shows them.
    rows[i]->transform()->SetParent(transform(), false);
    rows[i]->gameObject()->SetActive(false);
  }
}

void UIGameResult::Pay() {
  const AgentManager* registry = AgentManager::Instance();
  const TeamData* player = registry ? registry->playerTeamData.get() : nullptr;
  GameSave::SaveData& save = GameSave::Data();
  const int people = player ? player->childCount : 0;
  if (save.highScore < people) save.highScore = people;
  const int place = registry ? PlaceOf(registry->teams) : -1;
  // GetRankRewardExp is not given the -1 of a missing player team; place 0 is used in its stead.
  // The amount is kept in the member because the video callback pays it again.
  rewardExp = ConfigManager::GetRankRewardExp(place < 0 ? 0 : place, false);
  save.expAdd += rewardExp;
  save.gold += Coins(people, save.levelIncomeAddition);
  const std::string bonus = BonusText(people, save.levelIncomeAddition);
  if (Text* line = mBonusRewardText.get()) {
    // Toggled both ways, so a line left active in the scene disappears when there is no bonus.
    line->gameObject()->SetActive(!bonus.empty());
    if (!bonus.empty()) {
      line->text = bonus;
      line->transform()->set_localScale(Vector3::zero);
      DOScale(line->transform(), 1.0f, kPop);
    }
  }
  save.level += 1;
  ReportEvent("finish");
  GameSave::Save();
}

void UIGameResult::OnButtonDown(const std::string& type) {
  if (closing_) return;
  if (type == "close") {
    PlayButtonSound("btn_close");
    Close();
  } else if (type == "ad") {
    if (videoAsked_) return;  // one video per result: the reward doubles once
    PlayButtonSound("btn_buy");
    ReportEvent("doublereward");
    videoAsked_ = true;
    Ref<UIGameResult> self(this);
    RequestRewardVideo([self](bool watched) {
      UIGameResult* w = self.get();
      if (!w) return;
      if (!watched) {
        w->videoAsked_ = false;  // nothing happened: the window stays with both buttons
        return;
      }
      // Pay has already added this amount once, so with a `rewardExp` of 5 the match yields 10 in
      // total. Coins and level are left alone.
      GameSave::Data().expAdd += w->rewardExp;
      GameSave::Save();  // a reward paid for with a video must not wait for a later save
      w->Close();
    });
  }
}

void UIGameResult::Close() {
  closing_ = true;
  AnimateExit();
  const AgentManager* registry = AgentManager::Instance();
  const int people = registry && registry->playerTeamData ? registry->playerTeamData->childCount : 0;
  // ResetGame runs right here when all skins are unlocked or no unlock window takes the request.
  // Otherwise it is handed over as the callback, and the game resets when that window calls it.
  if (ConfigManager::IsUnlockAllSkin() || !OpenSkinUnlock(people, ResetGame)) ResetGame();
}

void UIGameResult::AnimateExit() {
  if (GameObject* list = mTeamList.get())
    if (auto* group = list->GetComponent<UIGroupAnimate>()) group->PopEnd();
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopEnd();
}
