#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class CanvasGroup;
class Image;
class InputField;
class RecyclingList;
class RectTransform;
class Slider;
class Text;

/// Brings the developer scene "UIDemo" to life: fills the 50-row leaderboard, runs the radial
/// timer, reveals the circle-masked minimap, breathes the faded panel, floats "+1" texts in
/// team colours and wires the buttons, slider and name field. Time-driven only, so a capture
/// at a given time always shows the same picture.
class UIDemoController : public Behaviour {
 public:
  Ref<RecyclingList> list;
  Ref<Image> timerFill;
  Ref<Text> timerLabel;
  Ref<CanvasGroup> fadePanel;
  Ref<Image> minimap;
  Ref<RectTransform> floatTemplate;
  Ref<Slider> slider;
  Ref<Text> sliderLabel;
  Ref<InputField> nameField;
  Ref<Text> greeting;
  Ref<Button> playButton;
  Ref<Text> coinsLabel;
  float floatInterval = 0.6f;  // seconds between "+1" texts
  float roundSeconds = 60.0f;  // the timer's full turn

  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("list", list);
    v("timerFill", timerFill);
    v("timerLabel", timerLabel);
    v("fadePanel", fadePanel);
    v("minimap", minimap);
    v("floatTemplate", floatTemplate);
    v("slider", slider);
    v("sliderLabel", sliderLabel);
    v("nameField", nameField);
    v("greeting", greeting);
    v("playButton", playButton);
    v("coinsLabel", coinsLabel);
    v("floatInterval", floatInterval);
    v("roundSeconds", roundSeconds);
  }

 private:
  void SpawnFloat();
  int coins_ = 12480;
  int floats_ = 0;
  double nextFloat_ = 0.25;
};

}  // namespace engine
