#pragma once

/// The life cycle a window offers: fill and open, close, redraw.
class IUIBase {
 public:
  virtual ~IUIBase() = default;
  virtual void Init() = 0;
  virtual void Close() = 0;
  virtual void Refresh() = 0;
};
