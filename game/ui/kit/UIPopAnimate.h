#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/kit/EaseJson.h"

/// A whole window's enter and exit: the content scales, spreads, spins or slides in from an
/// edge while the window fades, may close itself a moment after opening, and is deactivated or
/// destroyed when the exit ends. Every tween is tagged with the window's object.
class UIPopAnimate : public engine::Behaviour {
 public:
  enum class ANIMATE_STATE {
    NONE = 0,
    FADE = 1,
    SCALE = 2,
    SPREAD = 3,
    ROTATE_X = 4,
    ROTATE_Y = 5,
    ROTATE_Z = 6,
    MOVE_UP = 7,
    MOVE_DOWN = 8,
    MOVE_RIGHT = 9,
    MOVE_LEFT = 10
  };

  engine::Ref<engine::Image> darkImage;  // dimmer behind the window; may be absent
  engine::Ref<engine::Transform> content;
  bool isAutoStartAnimate = true;
  ANIMATE_STATE animatePopIn = ANIMATE_STATE::SCALE;
  engine::Ease easePopIn = engine::Ease::InOutBack;
  float speedPopIn = 0.5f;  // seconds
  float easeValuePopIn = 0.3f;
  bool isAutoEndAnimate = true;
  ANIMATE_STATE animatePopOut = ANIMATE_STATE::SCALE;
  engine::Ease easePopOut = engine::Ease::InOutBack;
  float speedPopOut = 0.5f;
  float easeValuePopOut = 0.3f;
  float delayStartTime = 0.0f;
  float delayEndTime = 0.5f;
  bool isFadeOutDestroy = true;
  bool isFadeOutDisable = false;  // wins over destroying
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::function<void()> callbackAction;

  /// The enter animation.
  void PopStart();
  /// The exit animation.
  void PopEnd();
  /// Remembers `action` for the end of the exit, then plays the exit.
  void PopEnd(std::function<void()> action);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void Visit(V& v) {
    v("darkImage", darkImage);
    v("content", content);
    v("isAutoStartAnimate", isAutoStartAnimate);
    v("animatePopIn", animatePopIn);
    v("easePopIn", easePopIn);
    v("speedPopIn", speedPopIn);
    v("easeValuePopIn", easeValuePopIn);
    v("isAutoEndAnimate", isAutoEndAnimate);
    v("animatePopOut", animatePopOut);
    v("easePopOut", easePopOut);
    v("speedPopOut", speedPopOut);
    v("easeValuePopOut", easeValuePopOut);
    v("delayStartTime", delayStartTime);
    v("delayEndTime", delayEndTime);
    v("isFadeOutDestroy", isFadeOutDestroy);
    v("isFadeOutDisable", isFadeOutDisable);
  }

 private:
  engine::Transform* Content() const;
  void EndOfExit();
  bool restRecorded_ = false;
  engine::Vector3 restPosition_;
  float dimmerAlpha_ = -1.0f;  // the dimmer's authored alpha, read once
};

NLOHMANN_JSON_SERIALIZE_ENUM(UIPopAnimate::ANIMATE_STATE, {{UIPopAnimate::ANIMATE_STATE::NONE, "NONE"},
                                                           {UIPopAnimate::ANIMATE_STATE::FADE, "FADE"},
                                                           {UIPopAnimate::ANIMATE_STATE::SCALE, "SCALE"},
                                                           {UIPopAnimate::ANIMATE_STATE::SPREAD, "SPREAD"},
                                                           {UIPopAnimate::ANIMATE_STATE::ROTATE_X, "ROTATE_X"},
                                                           {UIPopAnimate::ANIMATE_STATE::ROTATE_Y, "ROTATE_Y"},
                                                           {UIPopAnimate::ANIMATE_STATE::ROTATE_Z, "ROTATE_Z"},
                                                           {UIPopAnimate::ANIMATE_STATE::MOVE_UP, "MOVE_UP"},
                                                           {UIPopAnimate::ANIMATE_STATE::MOVE_DOWN, "MOVE_DOWN"},
                                                           {UIPopAnimate::ANIMATE_STATE::MOVE_RIGHT, "MOVE_RIGHT"},
                                                           {UIPopAnimate::ANIMATE_STATE::MOVE_LEFT, "MOVE_LEFT"}})
