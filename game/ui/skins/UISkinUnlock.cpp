/*
 * Counts a match's followers into the saved total and unlocks skins as their cost is met. Init
 * loads the total and the level's costs, then Update calls CountStep each frame while startScroll
 * is set. Reaching full progress pauses the counting for the _UnlockNewSkin routine, which raises
 * the saved level, celebrates, loads the next costs and resumes. When nobody is left to count,
 * Close saves the total and a delayed routine runs the callback.
 */
#include "game/ui/skins/UISkinUnlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/UiTweens.h"
#include "game/core/AgentManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/PlayerAgent.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/skins/ModelPreviewManager.h"

using namespace engine;

ENGINE_COMPONENT(UISkinUnlock, OpenSkinUnlock);

namespace {
PlayerAgent* PlayerLeader() {
  AgentManager* registry = AgentManager::Instance();
  return registry ? registry->playerLeader.get() : nullptr;
}
}  // namespace

// Untouched, 320 people go by fives down to 295, by threes down to 49, then one by one.
int UISkinUnlock::StepFor(int peopleAdd, bool speedUp) {
  if (speedUp) return 10;
  if (peopleAdd >= 300) return 5;
  if (peopleAdd >= 50) return 3;
  return 1;
}

void UISkinUnlock::OpenSkinUnlock(const SkinUnlockRequest& request) { Init(request.collectPeople, request.onClosed); }

void UISkinUnlock::Init(int rewardCount, std::function<void()> callback) {
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
  if (ColorMask* mask = colorMask.get()) mask->set_bgFill(false);
  curCollectPeople = std::max(GameSave::Data().collectPeople, 0);
  if (Text* number = numberText.get()) number->text.clear();
  peopleAdd = std::max(rewardCount, 0);
  if (Image* light = lightPic.get()) light->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
  // Must come before ComputeProgress below, which divides by the costs loaded here.
  UpdateData();
  if (callback) onCompleted = std::move(callback);
  startScroll = true;
  speedUpDestroy = false;
  closing_ = false;
  opened_ = true;
  progress = ComputeProgress();
  // The mask takes the share still missing: a quarter collected sets it to 0.75.
  if (ColorMask* mask = colorMask.get()) mask->set_progress(1.0f - progress);
}

void UISkinUnlock::UpdateData() {
  const int level = GameSave::Data().skinRewardLevel;
  _skinLevelNeedPeople = ConfigManager::GetSkinCost(level);
  _skinLevelSumPeople = ConfigManager::GetSkinSumCost(level);
  if (ModelPreviewManager* preview = ModelPreviewManager::Instance()) {
    preview->UpdateNextUnlockModel();
    if (ColorMask* mask = colorMask.get())
      if (auto* image = mask->GetComponent<Image>()) image->sprite = preview->sprite();
  }
}

float UISkinUnlock::ComputeProgress() const {
  // With every skin owned the last one stays shown in full; a level that costs nothing (a record
  // from before the free levels) is owned at once.
  if (ConfigManager::IsUnlockAllSkin() || _skinLevelNeedPeople <= 0) return 1.0f;
  // The sum covers all levels up to the next one, while the divisor is that level's cost alone.
  // With a sum of 300, a cost of 100 and 250 collected, 50 are missing and progress is 0.5.
  const float missing = static_cast<float>(_skinLevelSumPeople) - static_cast<float>(curCollectPeople);
  return 1.0f - std::clamp(missing / static_cast<float>(_skinLevelNeedPeople), 0.0f, 1.0f);
}

void UISkinUnlock::Update() {
  // startScroll is true from construction, so opened_ has to hold back frames before Init: with
  // costs still zero, progress would read 1 and a skin would be granted.
  if (!opened_ || !startScroll) return;
  CountStep();
}

void UISkinUnlock::CountStep() {
  progress = ComputeProgress();
  if (Input::GetMouseButton(0) || Input::touchCount > 0) speedUpDestroy = true;
  if (peopleAdd > 0) {
    // Capped at the people left, so a fast step of 10 with 4 remaining counts 4 and peopleAdd
    // never drops below zero.
    const int n = std::min(StepFor(peopleAdd, speedUpDestroy), peopleAdd);
    peopleAdd -= n;
    curCollectPeople += n;
    if (PlayerAgent* leader = PlayerLeader()) leader->RemoveChild(n, !speedUpDestroy);
    if (Text* number = numberText.get())
      number->text = std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
    if (ColorMask* mask = colorMask.get()) mask->set_progress(1.0f - progress);
  }
  // Once every skin is owned there is nothing left to earn: the rest is only counted.
  if (progress >= 1.0f && !ConfigManager::IsUnlockAllSkin()) {
    startScroll = false;
    speedUpDestroy = false;
    UnlockNewSkin();
    return;  // the celebration comes first; the window closes after it when nobody is left
  }
  if (peopleAdd <= 0) {
    startScroll = false;
    speedUpDestroy = false;
    if (PlayerAgent* leader = PlayerLeader()) leader->DestroySelf();
    Close();
  }
}

void UISkinUnlock::UnlockNewSkin() { StartRoutine(_UnlockNewSkin()); }

Routine UISkinUnlock::_UnlockNewSkin() {
  // Saved before the celebration, so the skin is kept if the game ends during the wait. People
  // counted past the threshold are not lost, as the next level's sum is cumulative too.
  GameSave::Data().skinRewardLevel += 1;
  GameSave::Save();
  AudioManager::Instance()->Play("collect");
  if (ColorMask* mask = colorMask.get()) {
    mask->set_progress(0.0f);
    if (auto* image = mask->GetComponent<Image>()) UiTweens::DOColor(image, Color::white, 0.5f);
    DOPunchScale(mask->transform(), Vector3::one * 0.05f, 0.3f, 10, 1.0f);
  }
  if (Image* light = lightPic.get()) UiTweens::DOFade(light, 1.0f, 0.5f);
  if (Text* number = numberText.get()) number->text.clear();
  co_await WaitForSeconds{kCelebrateSeconds};
  if (Image* light = lightPic.get()) UiTweens::DOFade(light, 0.0f, 0.5f);
  // Has to precede the restart: against the old level's costs progress would still be 1, and the
  // next frame would unlock again.
  UpdateData();
  startScroll = true;
}

void UISkinUnlock::Close() {
  // Keeps a repeated call from starting a second delayed close; Init clears the flag for the next
  // run.
  if (closing_) return;
  closing_ = true;
  GameSave::Data().collectPeople = curCollectPeople;
  GameSave::Save();
  StartRoutine(_DelayClose(kCloseDelaySeconds));
}

Routine UISkinUnlock::_DelayClose(float seconds) {
  co_await WaitForSeconds{seconds};
  // Emptied before the call, so a callback that reopens the window can set a new one.
  if (auto done = std::exchange(onCompleted, nullptr)) done();
}

void UISkinUnlock::Test() {
  UIManager* ui = UIManager::Instance();
  UISkinUnlock* window = ui ? ui->GetWindow<UISkinUnlock>() : this;
  if (window) window->Init(500);
}
