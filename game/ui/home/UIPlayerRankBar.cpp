/*
 * Animates the player's experience and rank as a chain of timed steps. Start adds the earned
 * experience, Refresh runs a fill, and OnFillComplete either raises the rank, which pops the icon
 * and refills, or ends the sequence. The save data holds the real values, while levelUpFlag
 * carries a gained rank over to the last fill. Each animated step takes one touch lock and gives
 * it back when it ends.
 */
#include "game/ui/home/UIPlayerRankBar.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/UiTweens.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelManager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameSave.h"
#include "game/flow/GlobalEvent.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/home/UIPopRankUp.h"
#include "game/ui/kit/I18N.h"
#include "game/ui/kit/UIManager.h"

using namespace engine;
using QorEvents::GlobalEvent;
using QorEvents::GlobalEvents;

ENGINE_COMPONENT(UIPlayerRankBar);

std::string UIPlayerRankBar::RankCaption(int rank) {
  return QorUtils::I18n::I18N::Translate("^rank", "RANK") + " " + std::to_string(rank + 1);
}

// Kept before any pop, because LevelUpPop sets the icon's scale to zero and needs the size to
// return to.
void UIPlayerRankBar::Awake() {
  if (UIAtlasFrame* icon = atlasFrame.get()) iconScale_ = icon->transform()->localScale();
}

void UIPlayerRankBar::Start() {
  // What the bar shows when it comes up is read here, not when it is created: on the first load
  // of the scene the UI wakes before the flow controller has loaded the save, and the bar would
  // show a fresh record and remember rank 0 as the rank before. Start runs in the same frame.
  Refresh(false);
  // Read before any fill can end and raise the rank, so the rank-up window can show where the
  // player began.
  preUserRank = GameSave::Data().userRank;

  GameSave::SaveData& save = GameSave::Data();
  if (save.expAdd <= 0) return;
  // With exp 30 and expAdd 25, exp becomes 55, 20 stars fly and 10 sounds play. Zeroing expAdd
  // afterwards keeps the same gain from being added twice.
  save.exp += save.expAdd;
  const int stars = std::clamp(save.expAdd, 0, kMaxStars);
  if (UIImageFlyTo* fly = imageFlyTo.get()) fly->Emit(stars);
  if (stars > 1) StartRoutine(StarSounds(stars / 2));
  save.expAdd = 0;
  StartRoutine(DelayedRefresh(kStartRefreshDelay));
}

// The first sound has no wait before it, so 10 sounds span nine gaps, or 0.9 seconds.
Routine UIPlayerRankBar::StarSounds(int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) co_await WaitForSeconds{kStarSoundGap};
    AudioManager::Instance()->Play("star");
  }
}

Routine UIPlayerRankBar::DelayedRefresh(float seconds) {
  co_await WaitForSeconds{seconds};
  Refresh();
}

void UIPlayerRankBar::Refresh() { Refresh(false); }

void UIPlayerRankBar::Refresh(bool init) {
  const GameSave::SaveData& save = GameSave::Data();
  const int m = ConfigManager::GetRankMaxExp(save.userRank);
  const int e = save.exp;
  // Experience 55 of 100 gives 0.55, and 130 of 100 is held at 1; a maximum of zero or less shows
  // a full bar.
  const float f = m > 0 ? std::clamp(static_cast<float>(e) / static_cast<float>(m), 0.0f, 1.0f) : 1.0f;
  if (Text* caption = mRankText.get()) caption->text = RankCaption(save.userRank);
  if (UIAtlasFrame* icon = atlasFrame.get()) icon->set_index(save.userRank);
  if (Slider* back = sliderBg.get()) back->set_value(f);
  // Without a slider an empty tween runs for the same time, so the steps after the fill still
  // happen.
  Tween fill = slider.get() ? UiTweens::DOValue(slider.get(), f, kFillSeconds)
                            : Tweens::Virtual(0.0f, 1.0f, kFillSeconds, [](float) {});
  fill.SetTarget(this);
  if (init) return;
  LockTouch();
  Ref<UIPlayerRankBar> self(this);
  fill.OnComplete([self, e, m] {
    if (auto* bar = self.get()) bar->OnFillComplete(e, m);
  });
}

// `e` and `m` are the values from when this fill began; CheckLevelUp reads the save again, since
// an overlapping fill may have changed it.
void UIPlayerRankBar::OnFillComplete(int e, int m) {
  UnlockTouch();
  if (e >= m) {
    CheckLevelUp();
  } else if (!levelUpFlag) {
    GlobalEvent::Dispatcher(GlobalEvents::OnPlayerRankBarUpdateFinished);
    GameSave::Save();
  } else {
    levelUpFlag = false;
    // A match already under way keeps the rank it has gained to itself: no window over play.
    const LevelManager* level = LevelManager::Instance();
    if (!level || !level->GameReady) OpenLevelUpWindow();
  }
}

void UIPlayerRankBar::CheckLevelUp() {
  GameSave::SaveData& save = GameSave::Data();
  const int m = ConfigManager::GetRankMaxExp(save.userRank);
  if (save.exp < m) return;
  // Experience 130 of 100 leaves 30 for the next rank, and both sliders restart from empty to show
  // it.
  save.exp -= m;
  save.userRank += 1;
  if (Slider* back = sliderBg.get()) back->set_value(0.0f);
  if (Slider* front = slider.get()) front->set_value(0.0f);
  levelUpFlag = true;
  StartRoutine(LevelUpPop());
}

Routine UIPlayerRankBar::LevelUpPop() {
  if (UIAtlasFrame* icon = atlasFrame.get()) {
    icon->transform()->set_localScale(Vector3::zero);
    DOScale(icon->transform(), iconScale_, kIconPopSeconds).SetTarget(this);
  }
  LockTouch();
  co_await WaitForSeconds{kIconPopSeconds};
  // Gives back only this pop's lock; the Refresh that follows takes its own.
  UnlockTouch();
  Refresh(false);
}

void UIPlayerRankBar::OpenLevelUpWindow() {
  GameSave::Save();
  // The window needs touches, so all locks go at once, even those of fills still running.
  ReleaseAllLocks();
  const int userRank = GameSave::Data().userRank;
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* window = ui->GetWindow<UIPopRankUp>()) {
      window->Init(preUserRank, userRank, [] { GlobalEvent::Dispatcher(GlobalEvents::OnPlayerRankBarUpdateFinished); });
    }
  }
  GlobalEvent::Dispatcher(GlobalEvents::OnRefreshPlayerTeamData);
}

void UIPlayerRankBar::LockTouch() {
  if (touchLocks_++ == 0)
    if (UIManager* ui = UIManager::Instance()) ui->LockUserTouch(true);
}

void UIPlayerRankBar::UnlockTouch() {
  // A fill may end after ReleaseAllLocks has zeroed the count. Going to -1 would make the next
  // LockTouch miss its test for 0 and leave touches open.
  if (touchLocks_ == 0) return;
  if (--touchLocks_ == 0)
    if (UIManager* ui = UIManager::Instance()) ui->LockUserTouch(false);
}

void UIPlayerRankBar::ReleaseAllLocks() {
  touchLocks_ = 0;
  if (UIManager* ui = UIManager::Instance()) ui->LockUserTouch(false);
}

// Without this, a bar disabled in mid-fill could leave the touch blocker up.
void UIPlayerRankBar::OnDisable() { ReleaseAllLocks(); }

// Reaches the fills and the icon pop, which were given this bar as their target.
void UIPlayerRankBar::OnDestroy() { Tweens::Kill(this); }
