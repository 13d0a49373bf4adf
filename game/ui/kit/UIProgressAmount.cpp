/*
 * Moves a shown value towards its target each frame, then lays two fills over each other so that
 * the gap between the values is visible.
 */
#include "game/ui/kit/UIProgressAmount.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

using namespace engine;

ENGINE_COMPONENT(UIProgressAmount);

void UIProgressAmount::Start() {
  if (Image* top = imageTop.get()) top->color = colorHeal;
  // Shown and target start equal, so the bar does not glide on its first frame.
  _progress = progress;
  UpdateBarState();
}

void UIProgressAmount::Update() {
  const float dt = Time::deltaTime;
  // The lerp alone would only creep closer; within 0.01 the shown value snaps.
  if (std::fabs(progress - _progress) >= 0.01f)
    _progress = Mathf::Lerp(_progress, progress, 2.0f * dt);
  else
    _progress = progress;
  UpdateBarState();
  CheckLessHpFade();
}

void UIProgressAmount::UpdateBarState() {
  Image* bottom = imageBottom.get();
  Image* top = imageTop.get();
  // Rising from 0.5 to 0.8, the top fills 0.5 and the bottom 0.8; falling from 0.8 to 0.5 gives
  // the same fills with the bottom in colorReduce.
  const bool rising = progress >= _progress;
  if (bottom) {
    bottom->fillAmount = rising ? progress : _progress;
    bottom->color = rising ? colorIncrease : colorReduce;
  }
  if (top) top->fillAmount = rising ? _progress : progress;
}

void UIProgressAmount::CheckLessHpFade() {
  Image* bg = imageBg.get();
  if (!bg) return;
  const float dt = Time::deltaTime;
  if (progress <= dangerRange) {
    _dangerFadeTime += 2.0f * dt;
    // The fraction makes a triangle wave, 0.25 and 0.75 both giving half strength; at 2 * dt a
    // pulse lasts half a second.
    const float a = _dangerFadeTime - std::floor(_dangerFadeTime);
    bg->color = Color::LerpUnclamped(colorBg, colorDanger, (a <= 0.5f ? a : 1.0f - a) * 2.0f);
  } else {
    bg->color = Color::Lerp(bg->color, colorBg, 10.0f * dt);
  }
}
