#pragma once
#include "engine/core/Behaviour.h"

/// The base window: Init redraws and plays the enter animation, Close plays the exit animation,
/// both through the window's UIPopAnimate when it has one.
class UIBase : public engine::Behaviour {
 public:
  virtual void Close();
  virtual void Refresh() {}

 protected:
  virtual void AnimateEnter();
  virtual void AnimateExit();
  virtual void Init();
};
