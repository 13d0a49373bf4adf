#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

/// A progress bar that eases to its value, shows the change in its own colour and pulses its
/// background while the value is in the danger range.
class UIProgressAmount : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> imageBg, imageBottom, imageTop;
  engine::Color colorBg{0.2f, 0.2f, 0.25f, 0.8f};
  engine::Color colorHeal{0.35f, 0.85f, 0.45f, 1.0f};
  engine::Color colorDanger{0.95f, 0.25f, 0.25f, 1.0f};
  engine::Color colorReduce{1.0f, 0.8f, 0.3f, 1.0f};
  engine::Color colorIncrease{0.6f, 1.0f, 0.7f, 1.0f};
  float dangerRange = 0.2f;
  float progress = 1.0f;   // target 0..1
  float _progress = 1.0f;  // shown
  float _dangerFadeTime = 0.0f;

  void UpdateBarState();
  void CheckLessHpFade();

  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("imageBg", imageBg);
    v("imageBottom", imageBottom);
    v("imageTop", imageTop);
    v("colorBg", colorBg);
    v("colorHeal", colorHeal);
    v("colorDanger", colorDanger);
    v("colorReduce", colorReduce);
    v("colorIncrease", colorIncrease);
    v("dangerRange", dangerRange);
    v("progress", progress);
  }
};
