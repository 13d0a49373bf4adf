/*
 * Shows who beat the player and at which place, and pays one experience point as it opens. Init
 * reads the teams from AgentManager, fills the texts and saves; button clicks arrive by name
 * through the listeners wired in Awake, and the close button resets the game.
 */
#include "game/ui/screens/UIGameDieOut.h"

#include "engine/core/Core.h"
#include "game/core/AgentManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSave.h"
#include "game/ui/hud/OrdinalSuffix.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"
#include "game/ui/screens/ScreenServices.h"

using namespace engine;

ENGINE_COMPONENT(UIGameDieOut);

namespace {
constexpr std::array<const char*, 4> kSuffixes{"st", "nd", "rd", "th"};
}

// Counts from 1 and adds one for each living team, so three living teams give place 4. Null
// entries are skipped. The player's own team must already be marked dead, or it would be counted
// as well.
int UIGameDieOut::PlaceOf(const std::vector<std::shared_ptr<TeamData>>& teams) {
  int place = 1;
  for (const auto& t : teams)
    if (t && !t->isDeath) ++place;
  return place;
}

void UIGameDieOut::Awake() {
  Ref<UIGameDieOut> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

void UIGameDieOut::Init(int killTeamId) {
  if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
  const AgentManager* registry = AgentManager::Instance();
  const TeamData* killer = nullptr;
  int place = 1;
  if (registry) {
    for (const auto& t : registry->teams)
      if (t && t->teamId == killTeamId) killer = t.get();
    place = PlaceOf(registry->teams);
  }
  // With an unknown killer id the texts stay as they were, yet the point below is still paid.
  if (killer) {
    // PlaceText counts from 0, hence the minus one.
    if (Text* t = mYouRank.get()) t->text = PlaceText(place - 1, kSuffixes);
    if (Text* t = mTeamName.get())
      t->text = killer->teamId == 0 ? QorUtils::I18n::I18N::Translate("^police", "Police")
                                    : QorUtils::I18n::I18N::TeamName(killer->teamId, killer->name);
    if (Text* t = mRewardStarText.get()) t->text = "x1";
  }
  GameSave::Data().expAdd += 1;
  GameSave::Save();  // the point and this match's start would be lost if the game were closed here
}

void UIGameDieOut::OnButtonDown(const std::string& type) {
  PlayButtonSound("btn_click");
  if (type != "close" || closing_) return;
  // Set before the reset, so that a second press cannot start another one.
  closing_ = true;
  if (GameManager* gm = GameManager::Instance()) gm->ResetGame();
}
