#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

/// A health bar whose shown value lags behind its target: the lost part shows in the damage
/// colour for a moment (or the regained part in the heal colour) before the bar catches up.
class UIAmountLerpBar : public engine::Behaviour {
 public:
  float progress = 1.0f;  // target, 0..1
  float lerpSpeed = 2.0f;
  engine::Ref<engine::Image> backFill, frontFill;
  engine::Color damageColor{1.0f, 0.85f, 0.35f, 1.0f};
  engine::Color healColor{0.5f, 1.0f, 0.6f, 1.0f};

  float displayed() const { return displayed_; }
  void ForceSetProgress(float v);
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("progress", progress);
    v("lerpSpeed", lerpSpeed);
    v("backFill", backFill);
    v("frontFill", frontFill);
    v("damageColor", damageColor);
    v("healColor", healColor);
  }

 private:
  void Draw();
  float displayed_ = 1.0f;
};
