/*
 * Plays the change from one rank to the next in a popup window and reports its closing through a
 * callback. Init resets the closing flag, drops the tweens of an earlier run, then starts the
 * caption tweens and the icon sequence side by side; nothing links the two but their delays.
 * Presses come in through the handler wired in Awake, and a "close" press ends the window.
 */
#include "game/ui/home/UIPopRankUp.h"

#include "engine/core/Core.h"
#include "engine/tween/TweenAll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/AudioManager.h"
#include "game/ui/home/UIPlayerRankBar.h"
#include "game/ui/kit/UIPopAnimate.h"
#include "game/ui/kit/WindowButtons.h"

using namespace engine;

ENGINE_COMPONENT(UIPopRankUp);

namespace {

// Undoes what an earlier run left behind: the old caption ends a run shifted aside and
// transparent, so position and alpha must both be set anew. The colour becomes plain white
// whatever it was.
void Place(Text* label, Vector2 at, float alpha) {
  label->gameObject()->SetActive(true);
  label->color = Color(1.0f, 1.0f, 1.0f, alpha);
  if (auto* rect = label->GetComponent<RectTransform>()) rect->anchoredPosition = at;
}

}  // namespace

void UIPopRankUp::Awake() {
  // The handler keeps a Ref and tests it on each press instead of holding a bare pointer to the
  // window.
  Ref<UIPopRankUp> self(this);
  WireWindowButtons(gameObject(), [self](const std::string& type) {
    if (auto* w = self.get()) w->OnButtonDown(type);
  });
}

void UIPopRankUp::Init(int preRank, int nextRank, std::function<void()> onClose) {
  callback = std::move(onClose);
  closing_ = false;
  // This finds the caption tweens and the icon sequence through SetTarget(this); a tween added
  // without that target would run on into the next opening.
  Tweens::Kill(this);  // a window opened again starts its sequence afresh
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopStart();
  PlayTexts(preRank, nextRank);
  PlayIcon(preRank, nextRank);
}

void UIPopRankUp::PlayTexts(int preRank, int nextRank) {
  if (Text* old = rankTextOld.get()) {
    Place(old, Vector2(0.0f, kTextY), 1.0f);
    old->text = UIPlayerRankBar::RankCaption(preRank);
    if (auto* rect = old->GetComponent<RectTransform>())
      UiTweens::DOAnchorPos(rect, Vector2(kTextSlide, kTextY), kTextSeconds).SetDelay(kTextDelay).SetTarget(this);
    UiTweens::DOFade(old, 0.0f, kTextSeconds).SetDelay(kTextDelay).SetTarget(this);
  }
  if (Text* next = rankTextNew.get()) {
    Place(next, Vector2(-kTextSlide, kTextY), 0.0f);
    next->text = UIPlayerRankBar::RankCaption(nextRank);
    if (auto* rect = next->GetComponent<RectTransform>())
      UiTweens::DOAnchorPos(rect, Vector2(0.0f, kTextY), kTextSeconds).SetDelay(kTextDelay).SetTarget(this);
    UiTweens::DOFade(next, 1.0f, kTextSeconds).SetDelay(kTextDelay).SetTarget(this);
  }
}

void UIPopRankUp::PlayIcon(int preRank, int nextRank) {
  UIAtlasFrame* icon = iconRank.get();
  if (!icon) return;
  icon->set_index(preRank);
  // A run stopped in the middle of its shrink would otherwise leave the icon small.
  icon->transform()->set_localScale(Vector3::one);
  Ref<UIAtlasFrame> ref(icon);
  // Timeline in seconds: wait until 0.4, shrink until 0.8, swap the frame and play the sound, wait
  // until 1.1, grow until 1.5. The captions move from 1.0 to 1.5, so both parts end together.
  Sequence seq = Tweens::NewSequence();
  seq.AppendInterval(kIconDelay);
  seq.Append(DOScale(icon->transform(), 0.0f, kIconShrink));
  seq.AppendCallback([ref, nextRank] {
    if (auto* i = ref.get()) i->set_index(nextRank);
    AudioManager::Instance()->Play("rank_up");
  });
  seq.AppendInterval(kIconRegrowDelay);
  seq.Append(DOScale(icon->transform(), 1.0f, kIconGrow).SetEase(Ease::OutBack));
  seq.SetTarget(this);
}

void UIPopRankUp::OnButtonDown(const std::string& type) {
  AudioManager::Instance()->Play("btn_click");
  if (type != "close") return;
  // A second tap while the window is already leaving would announce the end twice.
  if (closing_) return;
  // Set before the callback runs, so a "close" that arrives from inside the callback is already
  // ignored. The exit animation starts after the callback has returned.
  closing_ = true;
  if (callback) callback();
  if (auto* pop = GetComponent<UIPopAnimate>()) pop->PopEnd();
}
