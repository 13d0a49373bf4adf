#pragma once

/// A window's enter and exit motion.
class IUIWindowAnimate {
 public:
  virtual ~IUIWindowAnimate() = default;
  virtual void AnimateEnter() = 0;
  virtual void AnimateExit() = 0;
};
