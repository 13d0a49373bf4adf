#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/kit/UIGroupAnimate.h"

/// The half-time pause: the match stands still until the player presses continue.
class UIGamePaused : public engine::Behaviour {
 public:
  static constexpr float kResumeDelay = 0.5f;  // seconds between the press and the match moving

  engine::Ref<UIGroupAnimate> mUIGroupAnimate;  // the window's buttons
  bool hasPlayFullscreen = false;               // the interstitial was already offered from here

  /// Pauses the match and opens.
  void Init();
  void AnimateEnter();
  void AnimateExit();
  void OnButtonDown(const std::string& type);
  /// The resume routine without the advertisement.
  void ResumeGame();

  void Awake() override;

  template <class V>
  void Visit(V& v) {
    v("mUIGroupAnimate", mUIGroupAnimate);
  }

 private:
  engine::Routine Resume();
  bool resuming_ = false;
};
