#pragma once
#include <span>

namespace QorUtils {

/// Scalar helpers.
class MathTool {
 public:
  /// Linear map of x from [xMin, xMax] to [yMin, yMax], not clamped.
  static float Map(float x, float xMin, float xMax, float yMin, float yMax);
  /// A signed step count as a scale factor: 0 → 1, 1 → 2, -1 → 0.5.
  static float MapScaler(float value);
  /// Nearest point of the grid start + k * gap (halves to even); gap 0 gives input.
  static float SnapTo(float input, float gap, float start = 0.0f);
  static float SnapToFloor(float input, float gap, float start = 0.0f);
  static float SnapToCeil(float input, float gap, float start = 0.0f);
  /// Circular index in [min, max); an empty range gives 0.
  static int Wrap(int value, int min, int max);
  /// Mean; NaN for no values.
  static float Average(std::span<const float> values);
  /// Truncated mean; 0 for no values.
  static int Average(std::span<const int> values);
};

}  // namespace QorUtils
