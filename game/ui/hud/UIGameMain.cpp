/*
 * Runs the match HUD in two ways. Update polls the kill count and the remaining time each frame
 * and rewrites a label only when its number changes. Follower and team events, listened to while
 * the component is enabled, pop floating numbers through popTextArea.
 */
#include "game/ui/hud/UIGameMain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "game/core/AgentManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/I18N.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(UIGameMain);

namespace {
constexpr float kRedSeconds = 5.0f;
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

// Minutes and seconds are both rounded down after clamping to 0..120. For 75.4 the minutes are
// floor(1.26) = 1 and the seconds floor(15.4) = 15, giving "01:15"; 130 gives "02:00" and -3 gives
// "00:00".
std::string UIGameMain::ClockText(float leftTime) {
  const float t = std::clamp(leftTime, 0.0f, 120.0f);
  return Two(static_cast<int>(std::floor(t / 60.0f))) + ":" + Two(static_cast<int>(std::floor(std::fmod(t, 60.0f))));
}

// Tests the unrounded time: at 5.4 the clock reads "00:05" and is still white, and it turns red at
// 5.0.
bool UIGameMain::ClockIsRed(float leftTime) { return std::clamp(leftTime, 0.0f, 120.0f) <= kRedSeconds; }

void UIGameMain::Awake() {
  if (GameObject* effect = damageEffect.get()) effect->SetActive(false);
}

void UIGameMain::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerGetFollower, this, &UIGameMain::OnPlayerGetFollower);
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerKillFollower, this, &UIGameMain::OnPlayerKillFollower);
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerKillOtherTeam, this, &UIGameMain::OnPlayerKillOtherTeam);
}

void UIGameMain::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerGetFollower, this, &UIGameMain::OnPlayerGetFollower);
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerKillFollower, this, &UIGameMain::OnPlayerKillFollower);
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerKillOtherTeam, this, &UIGameMain::OnPlayerKillOtherTeam);
}

void UIGameMain::Update() {
  const AgentManager* registry = AgentManager::Instance();
  if (Text* kills = killText.get(); kills && registry && registry->playerTeamData) {
    // Written only when it changes: the HUD runs every frame of a match.
    const int n = registry->playerTeamData->killCount;
    // shownKills_ starts at -1, so a count of 0 is written on the first pass.
    if (n != shownKills_) {
      shownKills_ = n;
      kills->text = QorUtils::I18n::I18N::Translate("^kills", "KILLS") + ":" + std::to_string(n);
    }
  }
  const LevelManager* level = LevelManager::Instance();
  Text* clock = timerText.get();
  if (!level || !clock) return;
  const float left = level->leftTime();
  // Set outside the whole-second check below, since the colour can change while the shown second
  // stays 5.
  clock->color = ClockIsRed(left) ? Color(1, 0, 0, 1) : Color::white;
  // Must use the same clamp and rounding as ClockText, or the text could change without this
  // number changing and the label would go stale.
  const int seconds = static_cast<int>(std::floor(std::clamp(left, 0.0f, 120.0f)));
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    clock->text = ClockText(left);
  }
}

void UIGameMain::OnPlayerGetFollower(GameObject* follower) {
  UIPopTextArea* area = popTextArea.get();
  if (area && follower) area->PopText(follower->transform()->position(), "+1", false, Color(0, 0, 0, 0));
}

void UIGameMain::OnPlayerKillFollower(GameObject* follower) {
  UIPopTextArea* area = popTextArea.get();
  if (area && follower) area->PopText(follower->transform()->position(), "-1", false, Color(1, 0, 0, 1));
}

void UIGameMain::OnPlayerKillOtherTeam(TeamData*) {
  UIPopTextArea* area = popTextArea.get();
  const AgentManager* registry = AgentManager::Instance();
  // The "+10" rises from the player's leader, not from the beaten team, so nothing pops when there
  // is no leader.
  const PlayerAgent* leader = registry ? registry->playerLeader.get() : nullptr;
  if (area && leader) area->PopText(leader->transform()->position(), "+10", true, Color(0, 0, 0, 0));
}
