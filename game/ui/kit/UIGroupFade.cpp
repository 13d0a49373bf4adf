/*
 * Update advances the first phase whose elapsed time has not passed its length. Restart and
 * FadeOut pick a phase by rewriting the elapsed counters, and leave the fade-in counter alone, so
 * an unfinished fade-in still completes first.
 */
#include "game/ui/kit/UIGroupFade.h"

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"

using namespace engine;

ENGINE_COMPONENT(UIGroupFade);

void UIGroupFade::Awake() {
  canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
  // The group must be in place by now, because SetAlpha does nothing without it.
  StartFade(fadeIn, fadeWait, fadeOut, autoStart);
}

void UIGroupFade::SetAlpha(float a) {
  if (CanvasGroup* g = canvasGroup.get()) g->alpha = a;
}

void UIGroupFade::StartFade(float in, float wait, float out, bool start) {
  fadeIn = in;
  fadeWait = wait;
  fadeOut = out;
  _fadeIn = _fadeWait = _fadeOut = 0.0f;
  SetAlpha(fadeIn != 0.0f ? 0.0f : 1.0f);
  isFading_ = start;
}

void UIGroupFade::Restart() {
  _fadeWait = 0.0f;
  _fadeOut = 0.0f;
  isFading_ = true;
}

void UIGroupFade::FadeOut() {
  _fadeWait = fadeWait;
  _fadeOut = 0.0f;
  isFading_ = true;
}

void UIGroupFade::Update() {
  if (!isFading_) return;
  const float dt = Time::deltaTime;
  if (_fadeIn <= fadeIn && fadeIn != 0.0f) {
    _fadeIn += dt;
    SetAlpha(Mathf::SmoothStep(0.0f, 1.0f, _fadeIn / fadeIn));
  } else if (_fadeWait <= fadeWait && fadeWait != 0.0f) {
    _fadeWait += dt;
    SetAlpha(1.0f);
  } else if (_fadeOut <= fadeOut && fadeOut != 0.0f) {
    _fadeOut += dt;
    SetAlpha(Mathf::SmoothStep(1.0f, 0.0f, _fadeOut / fadeOut));
  } else {
    // Cleared before the event so that a listener restarting the fade is not switched off again.
    isFading_ = false;
    onFadeOut.Invoke();
    SetAlpha(0.0f);
  }
}
