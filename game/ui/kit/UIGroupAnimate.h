#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "game/ui/kit/EaseJson.h"

/// Staggers the direct children of a group one after another (the buttons of a window, the rows
/// of a list): in, in sibling order; out, the last child first. Each child returns to the resting
/// state recorded the first time the group saw it.
class UIGroupAnimate : public engine::Behaviour {
 public:
  enum class AnimateType { Fade = 0, MoveCenterHorizontal = 1, MoveCenterVertical = 2, Scale = 3, MoveBottomToTop = 4 };
  struct CacheState {
    engine::Vector3 localPosition, localRotation, localScale;
    float alpha = 0.0f;  // recorded as 0, not used
  };

  std::map<std::string, CacheState> _cacheDic;  // by child instance id in decimal; first record stays
  AnimateType animateType = AnimateType::Fade;
  bool isAutoStartAnimate = true;
  float speedPopIn = 0.5f;
  engine::Ease easePopIn = engine::Ease::OutSine;
  float easeValuePopIn = 1.0f;
  float speedPopOut = 0.5f;
  engine::Ease easePopOut = engine::Ease::OutSine;
  float easeValuePopOut = 1.0f;
  float offsetDelayTime = 0.1f;  // seconds between two children
  float delayTime = 0.0f;        // before the first

  /// Activates the group, records and hides the children, plays the enter.
  void PopStart();
  /// Plays the exit.
  void PopEnd();
  void AnimateEnter(engine::Transform* group, AnimateType type, engine::Ease ease, float power, float speed,
                    float delay, float offsetDelay);
  void AnimateExit(engine::Transform* group, AnimateType type, engine::Ease ease, float power, float speed, float delay,
                   float offsetDelay);

  void Start() override;
  void OnDestroy() override { _cacheDic.clear(); }

  template <class V>
  void Visit(V& v) {
    v("animateType", animateType);
    v("isAutoStartAnimate", isAutoStartAnimate);
    v("speedPopIn", speedPopIn);
    v("easePopIn", easePopIn);
    v("easeValuePopIn", easeValuePopIn);
    v("speedPopOut", speedPopOut);
    v("easePopOut", easePopOut);
    v("easeValuePopOut", easeValuePopOut);
    v("offsetDelayTime", offsetDelayTime);
    v("delayTime", delayTime);
  }

 private:
  void RecordAndHide(engine::Transform* group);
  const CacheState* Rest(engine::Transform* child) const;
};

NLOHMANN_JSON_SERIALIZE_ENUM(UIGroupAnimate::AnimateType,
                             {{UIGroupAnimate::AnimateType::Fade, "Fade"},
                              {UIGroupAnimate::AnimateType::MoveCenterHorizontal, "MoveCenterHorizontal"},
                              {UIGroupAnimate::AnimateType::MoveCenterVertical, "MoveCenterVertical"},
                              {UIGroupAnimate::AnimateType::Scale, "Scale"},
                              {UIGroupAnimate::AnimateType::MoveBottomToTop, "MoveBottomToTop"}})
