#pragma once

namespace engine {

/// What a tween moves: reads its start when the tween starts, then writes eased progress.
/// Drivers hold their target through a getter/setter pair or a `Ref`, never a raw pointer.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  /// Reads the current value as the start (or, with `from`, as the end, starting at the given
  /// value instead). `relative` makes the given value an offset from the current one.
  virtual void Begin(bool relative, bool from) = 0;
  /// Writes the value at eased progress `eased` (0 start, 1 end; may overshoot) of pass
  /// `increments` passes beyond the first (non-zero only for incremental loops).
  virtual void Apply(float eased, int increments) = 0;
  /// False once the target is gone; the tween is then killed without touching it.
  virtual bool alive() const { return true; }
};

}  // namespace engine
