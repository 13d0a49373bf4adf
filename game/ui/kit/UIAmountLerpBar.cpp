/*
 * Each frame moves the shown value a fraction of the way to the target, then gives the larger of
 * the two to the back fill and the smaller to the front.
 */
#include "game/ui/kit/UIAmountLerpBar.h"

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

using namespace engine;

ENGINE_COMPONENT(UIAmountLerpBar);

void UIAmountLerpBar::ForceSetProgress(float v) {
  progress = displayed_ = v;
  Draw();
}

void UIAmountLerpBar::Update() {
  displayed_ = Mathf::Lerp(displayed_, progress, lerpSpeed * Time::deltaTime);
  Draw();
}

void UIAmountLerpBar::Draw() {
  Image* back = backFill.get();
  Image* front = frontFill.get();
  const bool damage = displayed_ > progress;
  if (back) {
    back->fillAmount = damage ? displayed_ : progress;
    back->color = damage ? damageColor : healColor;
  }
  if (front) front->fillAmount = damage ? progress : displayed_;
}
