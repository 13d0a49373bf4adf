/*
 * Draws random integers, floats, weighted picks, splits and circle points from one shared
 * generator. The higher-level functions go through the two Range overloads, and each Range call
 * takes one sample. The order and number of draws are therefore part of the behaviour: adding,
 * dropping or swapping one changes everything that follows in a seeded sequence.
 */
#include "game/utils/MyRandom.h"

#include <chrono>
#include <cmath>
#include <numeric>

namespace QorUtils {
using engine::Vector2;
using engine::Vector3;

MyRandom::MyRandom() : random(std::make_unique<SubtractiveGenerator>(TimeSeed())) {}

int MyRandom::TimeSeed() {
  if (timeSeedSource_) return timeSeedSource_();
  // Several resets within one millisecond (one frame sets up three things) must not replay
  // each other, so a counter is mixed into the tick count.
  static uint32_t resets = 0;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  uint32_t tick = static_cast<uint32_t>(ms.count());
  return static_cast<int>(tick ^ (++resets * 0x9E3779B9u));
}

void MyRandom::SetSeed(int seed) { Instance().random = std::make_unique<SubtractiveGenerator>(seed); }

void MyRandom::ResetSeed() { Instance().random = std::make_unique<SubtractiveGenerator>(TimeSeed()); }

// The running generator is left alone; the source is used at the next ResetSeed or when the
// instance is created. An empty function brings the clock back.
void MyRandom::SetTimeSeedSource(std::function<int()> source) { timeSeedSource_ = std::move(source); }

int MyRandom::Range(int min, int max) {
  // The difference is taken in 64 bits, as max - min can exceed the int range.
  int64_t span = static_cast<int64_t>(max) - min;
  return static_cast<int>(min + static_cast<int64_t>(std::floor(Generator().Sample() * static_cast<double>(span))));
}

float MyRandom::Range(float min, float max) {
  double u = Generator().Sample();
  // Rounding to float can land on max itself, so the upper bound is not exclusive as it is for
  // integers.
  return static_cast<float>(min + u * (static_cast<double>(max) - min));
}

bool MyRandom::Bool() { return Range(0.0f, 1.0f) > 0.5f; }

int MyRandom::WeightIndex(std::span<const int> weights, int limitCount) {
  size_t n = weights.size();
  if (limitCount > 0) n = std::min(n, static_cast<size_t>(limitCount));
  if (n == 0) {
    Range(1, 1);  // keeps the draw count of a seeded sequence the same as with weights
    return -1;
  }
  int64_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += weights[i];
  // The draw covers 1 to sum inclusive, and the first running total to reach it wins. Weights {1,
  // 0, 3} give draws 1 to 4: 1 picks index 0, while 2, 3 and 4 pick index 2. A zero weight does
  // not raise the total, so it is not picked.
  int a = Range(1, static_cast<int>(std::min<int64_t>(sum + 1, INT32_MAX)));
  int64_t running = 0;
  for (size_t i = 0; i < n; ++i) {
    running += weights[i];
    if (running >= a) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> MyRandom::SplitInt(int sum, int piece) {
  if (piece < 2) return {sum};
  std::vector<int> out;
  int rest = sum;
  int64_t total = 0;
  for (int i = 0; i < piece - 1; ++i) {
    // Each piece takes at most half of what is left, and the final remainder goes to the front.
    // For sum 10 in 3 pieces with both draws 0.5, the pieces are 3 and 2, giving {5, 2, 3}.
    int b = static_cast<int>(std::ceil(Range(0.0f, 1.0f) * static_cast<float>(rest / 2)));
    out.insert(out.begin(), b);
    rest -= b;
    total += b;
  }
  out.insert(out.begin(), static_cast<int>(sum - total));
  return out;
}

std::vector<float> MyRandom::SplitFloat(float sum, int piece) {
  if (piece < 2) return {sum};
  std::vector<float> out;
  float total = 0.0f;
  for (int i = 0; i < piece; ++i) {
    float d = Range(0.0f, 1.0f);
    out.insert(out.begin(), d);
    total += d;
  }
  // Every draw zero would divide by zero: share evenly instead.
  for (float& e : out) e = total > 0.0f ? e * sum / total : sum / static_cast<float>(piece);
  return out;
}

Vector2 MyRandom::Circle2D(float radius) { return Circle2D(0.0f, radius); }

Vector2 MyRandom::Circle2D(float rMin, float rMax) {
  float r = Range(rMin, rMax);
  float a = Range(0.0f, 6.2831855f);
  return Vector2(r * std::cos(a), r * std::sin(a));
}

Vector3 MyRandom::Circle3D(float rMin, float rMax, const Vector3& direction) {
  Vector2 p = Circle2D(rMin, rMax);
  if (direction == Vector3::up || direction == Vector3::down) return Vector3(p.x, 0.0f, p.y);
  return Vector3(p.x, p.y, 0.0f);
}

}  // namespace QorUtils
