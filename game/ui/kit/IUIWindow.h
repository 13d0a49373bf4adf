#pragma once

/// A window seen from outside: open, close, redraw.
class IUIWindow {
 public:
  virtual ~IUIWindow() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Refresh() = 0;
};
