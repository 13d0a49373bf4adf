/*
 * Plays the match banners, which are children of this panel found by name in Start. Timed banners
 * come from Update, which hands the remaining time to Tick; each step there records a name in
 * _trigger so that it runs once. News banners come from global events and go through Pop, which
 * grows, holds and shrinks a tip. Pop files its sequence under the tip itself, and that is how a
 * running banner is later stopped or detected.
 */
#include "game/ui/hud/UIGameTips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/UiTweens.h"
#include "game/core/LevelManager.h"
#include "game/core/TeamData.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/kit/I18N.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;
using QorUtils::I18n::I18N;

ENGINE_COMPONENT(UIGameTips);

namespace {
constexpr float kPop = 0.5f;       // seconds a banner takes to grow or shrink
constexpr float kHold = 1.0f;      // seconds a news banner stays
constexpr float kSafeHold = 2.0f;  // seconds the ring warning stays
// Start scale of a banner that unfolds sideways: no width, half height.
const Vector3 kFlat(0.0f, 0.5f, 1.0f);
}  // namespace

// Searches direct children only and takes the first match. A missing child gives null and one
// warning per name, so code using the tips has to test for null.
GameObject* UIGameTips::Child(const char* name) const {
  for (Transform* c : transform()->children())
    if (c->gameObject()->name() == name) return c->gameObject();
  Log::WarningOnce(std::string("tips-child:") + name,
                   std::string("UIGameTips: the tips panel has no child \"") + name + "\"; that tip is skipped");
  return nullptr;
}

void UIGameTips::Start() {
  mGameTimeLeft = nullptr;
  if (GameObject* go = Child("GameTimeLeft")) mGameTimeLeft = go->GetComponentInChildren<Text>(true);
  mHalfTimeLeft = Child("HalfTimeLeft");
  mReadyTime = Child("ReadyTime");
  m30SRemaining = Child("30SRemaining");
  mFingerTips = nullptr;
  if (GameObject* go = Child("FingerTips")) {
    auto* g = go->GetComponent<CanvasGroup>();
    // The fades need a CanvasGroup, so one is added when the child has none.
    mFingerTips = g ? g : go->AddComponent<CanvasGroup>();
  }
  mBuildingOccupied = Child("BuildingOccupied");
  mKillSomeOne = Child("KillSomeOne");
  mCarOccupied = Child("CarOccupied");
  mWeedOutSomeOne = Child("WeedOutSomeOne");
  mMoveToSafe = Child("MoveToSafe");
  _trigger.clear();
  if (GameObject* ready = mReadyTime.get()) ready->SetActive(false);
  if (CanvasGroup* finger = mFingerTips.get()) {
    finger->gameObject()->SetActive(true);
    finger->alpha = 0.0f;
    UiTweens::DOFade(finger, 1.0f, kPop);
  }
  // Set last: Update does nothing until the tips have been looked up.
  started_ = true;
}

void UIGameTips::OnEnable() {
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerKillOtherTeam, this, &UIGameTips::OnTeamKilled);
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerWeedOut, this, &UIGameTips::OnTeamWeekOut);
  GlobalEvent::Addlistener(GlobalEvents::OnPlayerDemolishCar, this, &UIGameTips::OnDemolishCar);
  GlobalEvent::Addlistener(GlobalEvents::OnDemolishBuilding, this, &UIGameTips::OnDemolishBuilding);
  GlobalEvent::Addlistener(GlobalEvents::OnGameShowDangerArea, this, &UIGameTips::OnDangerAreaShow);
}

void UIGameTips::OnDisable() {
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerKillOtherTeam, this, &UIGameTips::OnTeamKilled);
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerWeedOut, this, &UIGameTips::OnTeamWeekOut);
  GlobalEvent::Removelistener(GlobalEvents::OnPlayerDemolishCar, this, &UIGameTips::OnDemolishCar);
  GlobalEvent::Removelistener(GlobalEvents::OnDemolishBuilding, this, &UIGameTips::OnDemolishBuilding);
  GlobalEvent::Removelistener(GlobalEvents::OnGameShowDangerArea, this, &UIGameTips::OnDangerAreaShow);
}

void UIGameTips::OnDestroy() {
  // Stops sequences that would otherwise go on scaling a tip after the panel is gone.
  for (GameObject* tip : {mKillSomeOne.get(), mBuildingOccupied.get(), mCarOccupied.get()})
    if (tip) Tweens::Kill(tip);
}

bool UIGameTips::Fired(const std::string& name) const {
  return std::find(_trigger.begin(), _trigger.end(), name) != _trigger.end();
}

Text* UIGameTips::HalfTimeLabel() const {
  GameObject* banner = mHalfTimeLeft.get();
  return banner ? banner->GetComponentInChildren<Text>(true) : nullptr;
}

void UIGameTips::Update() {
  const LevelManager* level = LevelManager::Instance();
  // Waits for GameReady as well, because a low leftTime read before the match runs would use up
  // the one-shot tips.
  if (!started_ || !level || !level->GameReady) return;
  Tick(level->leftTime(), Input::GetMouseButtonDown(0));
}

// Thresholds are tested with <= plus a flag rather than for equality, so one that falls between
// two frames still fires, and fires once. An end step needs its start flag, which may have been
// set earlier in the same call.
void UIGameTips::Tick(float t, bool pointerDown) {
  if (!Fired("touchStart") && pointerDown) {
    Fire("touchStart");
    if (CanvasGroup* finger = mFingerTips.get()) UiTweens::DOFade(finger, 0.0f, kPop);
  }
  GameObject* half = mHalfTimeLeft.get();
  if (t <= 64.0f && !Fired("timer63")) {
    Fire("timer63");
    if (half) {
      half->SetActive(true);
      half->transform()->set_localScale(kFlat);
      DOScale(half->transform(), 1.0f, kPop);
    }
  }
  if (Fired("timer63") && !Fired("timer63end")) {
    if (Text* label = HalfTimeLabel()) {
      // Counts down to the 60-second mark: 63.4 gives 3, 62.5 gives 2 and 60.9 gives 0. The clamp
      // keeps the first frame at exactly 64 from showing 4.
      const int n = std::clamp(static_cast<int>(std::floor(t - 60.0f)), 0, 3);
      label->text = I18N::Translate("^halftime_in", "Halftime in") + " : " + std::to_string(n);
    }
    // Tested after the label is written, so the last number is in place before the banner shrinks;
    // from the next frame on the text is left alone.
    if (t <= 61.0f) {
      Fire("timer63end");
      if (half) {
        // The tween may finish after the banner is destroyed, so the callback goes through a Ref
        // instead of the raw pointer.
        Ref<GameObject> ref(half);
        DOScale(half->transform(), 0.0f, kPop).OnComplete([ref] {
          if (auto* go = ref.get()) go->SetActive(false);
        });
      }
    }
  }
  if (t <= 31.0f && !Fired("timer30")) {
    Fire("timer30");
    if (GameObject* thirty = m30SRemaining.get()) {
      thirty->SetActive(true);
      thirty->transform()->set_localScale(Vector3::zero);
      // Grow, hold and shrink take 0.5 + 1 + 0.5 = 2 seconds.
      Tweens::NewSequence()
          .Append(DOScale(thirty->transform(), 1.0f, kPop))
          .AppendInterval(kHold)
          .Append(DOScale(thirty->transform(), 0.0f, kPop))
          .SetTarget(thirty);
    }
  }
  Text* last = mGameTimeLeft.get();
  // Opens at 6 rather than 5 because the label rounds down: at 5.98 it already reads 5.
  if (t <= 6.0f && !Fired("timer5")) {
    Fire("timer5");
    if (last) last->gameObject()->SetActive(true);
  }
  if (Fired("timer5") && !Fired("timer5end")) {
    // Shows whole seconds rounded down, so 3.7 reads 3. It is written before the end test, which
    // leaves the final number standing while the label shrinks.
    if (last) last->text = std::to_string(std::clamp(static_cast<int>(std::floor(t)), 0, 6));
    if (t <= 1.0f) {
      Fire("timer5end");
      if (last) {
        Ref<GameObject> lastRef(last->gameObject());
        Ref<GameObject> halfRef(half);
        DOScale(last->transform(), 0.0f, kPop).OnComplete([lastRef, halfRef] {
          if (auto* go = halfRef.get()) go->SetActive(false);
          if (auto* go = lastRef.get()) go->SetActive(false);
        });
      }
    }
  }
}

// Restarts the banner from the beginning even if it is still showing.
void UIGameTips::Pop(GameObject* tip) {
  if (!tip) return;
  // Comes before anything else, since the end callback of an earlier sequence would hide the tip
  // in the middle of the new showing.
  Tweens::Kill(tip);
  tip->SetActive(true);
  Transform* t = tip->transform();
  t->set_localScale(kFlat);
  Ref<GameObject> ref(tip);
  Tweens::NewSequence()
      .Append(DOScale(t, 1.0f, kPop))
      .AppendInterval(kHold)
      .Append(DOScale(t, 0.0f, kPop))
      .AppendCallback([ref] {
        if (auto* go = ref.get()) go->SetActive(false);
      })
      .SetTarget(tip);
}

// Fills in the team before popping. Only labels named "TextName" are touched, so other texts of
// the banner keep their wording; a null team blanks the name and leaves the colour as it was.
void UIGameTips::PopTeam(GameObject* tip, const TeamData* team) {
  if (!tip) return;
  tip->SetActive(true);
  for (Text* label : tip->GetComponentsInChildren<Text>(true)) {
    if (label->gameObject()->name() != "TextName") continue;
    label->text = team ? I18N::TeamName(team->teamId, team->name) : std::string();
    if (team) label->color = team->teamColor;
  }
  Pop(tip);
}

void UIGameTips::OnTeamKilled(TeamData* team) { PopTeam(mKillSomeOne.get(), team); }

void UIGameTips::OnTeamWeekOut(TeamData* team) { PopTeam(mWeedOutSomeOne.get(), team); }

void UIGameTips::OnDemolishCar(GameObject*) {
  GameObject* tip = mCarOccupied.get();
  // Unlike the team news, a banner already playing is left to finish and this event is dropped. A
  // quick run of broken cars would otherwise keep restarting it. The check relies on the target
  // that Pop sets.
  if (!tip || Tweens::IsTweening(tip)) return;
  Pop(tip);
}

void UIGameTips::OnDemolishBuilding() {
  GameObject* tip = mBuildingOccupied.get();
  // Same rule as for cars: no restart while the banner plays.
  if (!tip || Tweens::IsTweening(tip)) return;
  Pop(tip);
}

void UIGameTips::OnDangerAreaShow() {
  GameObject* tip = mMoveToSafe.get();
  if (!tip) return;
  tip->SetActive(true);
  Transform* t = tip->transform();
  t->set_localScale(Vector3::zero);
  // Stays longer than the news: 0.5 + 2 + 0.5 = 3 seconds in all.
  Tweens::NewSequence().Append(DOScale(t, 1.0f, kPop)).AppendInterval(kSafeHold).Append(DOScale(t, 0.0f, kPop));
}
