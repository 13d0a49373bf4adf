#pragma once
#include "engine/core/Behaviour.h"
#include "game/world/ring/RingFadeIn.h"

/// The boundary of the shrinking ring: a translucent wall of light, red at its foot and fading
/// pink upward with slowly rising bands, over a red tint on the ground outside. Sits on the ring
/// manager's damage-area node, whose scale gives its diameter and height.
class DamageAreaWall : public engine::Behaviour {
 public:
  float fadeSeconds = 1.0f;  // from invisible to full when shown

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
