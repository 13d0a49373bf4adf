#pragma once
#include "engine/core/Behaviour.h"
#include "game/world/ring/RingFadeIn.h"

/// The announced safe circle on the ground: a soft white-blue line that pulses gently. Sits on
/// the ring manager's safe-area node and follows its scale; fades in each time the node is shown.
class SafeAreaRing : public engine::Behaviour {
 public:
  float fadeSeconds = 0.6f;  // from invisible to full when shown

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("fadeSeconds", fadeSeconds);
  }

 private:
  RingFadeIn fade_;
};
