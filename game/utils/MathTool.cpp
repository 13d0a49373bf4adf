/*
 * Maps, snaps, wraps and averages plain numbers without any shared state. The snapping functions
 * count gaps from start, round that count and scale it back, differing only in the rounding. The
 * integer functions work in 64 bits so that intermediate values cannot overflow.
 */
#include "game/utils/MathTool.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace QorUtils {

float MathTool::Map(float x, float xMin, float xMax, float yMin, float yMax) {
  return (x - xMin) * (yMax - yMin) / (xMax - xMin) + yMin;
}

float MathTool::MapScaler(float value) { return value > 0.0f ? value + 1.0f : 1.0f / (std::fabs(value) + 1.0f); }

float MathTool::SnapTo(float input, float gap, float start) {
  if (gap == 0.0f) return input;
  return std::nearbyint((input - start) / gap) * gap + start;
}

float MathTool::SnapToFloor(float input, float gap, float start) {
  if (gap == 0.0f) return input;
  return std::floor((input - start) / gap) * gap + start;
}

float MathTool::SnapToCeil(float input, float gap, float start) {
  if (gap == 0.0f) return input;
  return std::ceil((input - start) / gap) * gap + start;
}

int MathTool::Wrap(int value, int min, int max) {
  int64_t range = static_cast<int64_t>(max) - min;
  if (range <= 0) return 0;
  // The remainder takes the sign of the dividend, so values below min need one more range added:
  // Wrap(-1, 0, 5) gets -1, then 4.
  int64_t r = (static_cast<int64_t>(value) - min) % range;
  if (r < 0) r += range;
  return static_cast<int>(r + min);
}

float MathTool::Average(std::span<const float> values) {
  if (values.empty()) return std::numeric_limits<float>::quiet_NaN();
  float sum = 0.0f;
  for (float v : values) sum += v;
  return sum / static_cast<float>(values.size());
}

int MathTool::Average(std::span<const int> values) {
  if (values.empty()) return 0;
  int64_t sum = 0;
  for (int v : values) sum += v;
  // The size is cast to a signed type because dividing by an unsigned one would turn a negative
  // sum into a huge positive number.
  return static_cast<int>(sum / static_cast<int64_t>(values.size()));
}

}  // namespace QorUtils
