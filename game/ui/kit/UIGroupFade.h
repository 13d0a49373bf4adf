#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvent.h"

/// Fades a group in, holds it, fades it out, then says so: a banner or a health bar that shows
/// for a while after the last thing that woke it.
class UIGroupFade : public engine::Behaviour {
 public:
  float fadeIn = 0.0f;  // seconds; 0 skips the phase
  float fadeWait = 2.0f;
  float fadeOut = 0.5f;
  float _fadeIn = 0.0f, _fadeWait = 0.0f, _fadeOut = 0.0f;  // time spent in each phase
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool autoStart = false;
  engine::UiEvent<> onFadeOut;

  bool isFading() const { return isFading_; }

  void StartFade(float fadeIn, float fadeWait, float fadeOut, bool autoStart);
  void StartFade() { isFading_ = true; }
  /// Holds again and fades out (the fade-in is not replayed).
  void Restart();
  /// Ends the hold at once and fades out.
  void FadeOut();

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("fadeIn", fadeIn);
    v("fadeWait", fadeWait);
    v("fadeOut", fadeOut);
    v("autoStart", autoStart);
  }

 private:
  void SetAlpha(float a);
  bool isFading_ = false;
};
