#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/utils/Timer.h"

/// The one extra-time offer when the clock first runs out: 30 more seconds for a rewarded video,
/// counting down from 5 while the player decides.
class UIPopExtraTime : public engine::Behaviour {
 public:
  static constexpr float kDecideSeconds = 5.9f;
  static constexpr float kExtraSeconds = 30.0f;

  std::function<void()> onSelectCallback;  // ends the match when the offer is declined or fails
  engine::Ref<engine::Text> mNumberText;   // the countdown digit
  QorUtils::Timer timer{5.0f, false};

  /// Pauses the match and opens; `callback` ends the match.
  void Init(std::function<void()> callback);
  void AnimateEnter();
  void AnimateExit();
  void OnButtonDown(const std::string& type);
  /// The digit shown after `elapsed` seconds of the countdown.
  static int CountdownDigit(float elapsed);

  void Awake() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("mNumberText", mNumberText);
  }

 private:
  void Decline();
  void OnVideo(bool watched);
  bool decided_ = false;
  bool videoAsked_ = false;
};
