#pragma once

namespace QorUtils {

/// Comparisons of a time summed from frame or physics steps against when something is due.
/// Float steps add up a hair short (fifteen 0.02 s steps make 0.29999998 s), which would let a
/// 0.3 s timing fire one step late; anything within kSlack of its time counts as due. kSlack is
/// far below any frame time, so nothing fires a step early.
class AccumulatedTime {
 public:
  static constexpr float kSlack = 1e-4f;  // seconds

  /// `accumulated` seconds have reached `due`.
  static bool Reached(float accumulated, float due) { return accumulated >= due - kSlack; }
  /// A countdown has run out.
  static bool RunOut(float remaining) { return remaining <= kSlack; }
};

}  // namespace QorUtils
