#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/utils/Singleton.h"
#include "game/utils/SubtractiveGenerator.h"

namespace QorUtils {

/// The one random source of the game's rules. SetSeed makes what follows repeat exactly;
/// callers that seed must ResetSeed afterwards or later decisions repeat between matches.
class MyRandom : public Singleton<MyRandom> {
 public:
  std::unique_ptr<SubtractiveGenerator> random;

  /// Replaces the generator by one seeded with `seed`.
  static void SetSeed(int seed);
  /// Replaces the generator by one seeded from the time source.
  static void ResetSeed();
  /// Where ResetSeed takes its seed (the millisecond tick count unless a headless run fixes it).
  static void SetTimeSeedSource(std::function<int()> source);

  /// Integer in [min, max); Range(a, a) is a. One draw.
  static int Range(int min, int max);
  /// min + u * (max - min) in double precision. One draw.
  static float Range(float min, float max);
  /// One draw: true above one half.
  static bool Bool();

  /// A random element; the default value for an empty list, no draw for a single element.
  template <class T>
  static T List(std::span<const T> list) {
    if (list.empty()) return T{};
    if (list.size() == 1) return list[0];
    return list[Range(0, static_cast<int>(list.size()))];
  }
  template <class T>
  static T List(const std::vector<T>& list) {
    return List(std::span<const T>(list));
  }
  /// The plain-array form of List.
  template <class T>
  static T Array(std::span<const T> array) {
    return List(array);
  }

  /// `count` distinct elements in drawing order; lists of fewer than two come back whole.
  template <class T>
  static std::vector<T> ListMult(const std::vector<T>& list, int count) {
    if (list.size() < 2) return list;
    std::vector<T> work = list, out;
    int n = std::clamp(count, 0, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i) {
      int idx = Range(0, static_cast<int>(work.size()));
      out.push_back(work[idx]);
      work.erase(work.begin() + idx);
    }
    return out;
  }

  /// Weighted index over the first `limitCount` weights (all when 0 or less); -1 when no
  /// weight is positive.
  static int WeightIndex(std::span<const int> weights, int limitCount = 0);

  /// A weighted element; a failed pick falls back to the last element.
  template <class T>
  static T ListWeight(const std::vector<T>& list, std::span<const int> weights) {
    if (list.empty()) return T{};
    if (list.size() == 1) return list[0];
    int idx = WeightIndex(weights, static_cast<int>(list.size()));
    if (idx < 0 || idx >= static_cast<int>(list.size())) idx = static_cast<int>(list.size()) - 1;
    return list[idx];
  }

  /// ListMult with each pick weighted by the remaining weights.
  template <class T>
  static std::vector<T> ListMultWeight(const std::vector<T>& list, std::span<const int> weights, int count) {
    if (list.size() < 2) return list;
    std::vector<T> work = list, out;
    std::vector<int> w(weights.begin(), weights.end());
    int n = std::clamp(count, 0, static_cast<int>(list.size()));
    for (int i = 0; i < n; ++i) {
      int last = std::min(static_cast<int>(work.size()), static_cast<int>(w.size())) - 1;
      if (last < 0) break;  // no weight left for what remains
      int idx = WeightIndex(w, static_cast<int>(work.size()));
      // All-zero weights give -1: clip it like an index past the end rather than erase at -1.
      if (idx < 0 || idx > last) idx = last;
      out.push_back(work[idx]);
      work.erase(work.begin() + idx);
      w.erase(w.begin() + idx);
    }
    return out;
  }

  /// `sum` split into `piece` integers that add up to `sum`.
  static std::vector<int> SplitInt(int sum, int piece);
  /// `sum` split into `piece` random shares.
  static std::vector<float> SplitFloat(float sum, int piece);

  static engine::Vector2 Circle2D(float radius);
  /// Radius drawn first (uniform in radius, not area), then the angle.
  static engine::Vector2 Circle2D(float rMin, float rMax);
  /// A Circle2D point on the ground plane when `direction` is up or down, else in the x-y plane.
  static engine::Vector3 Circle3D(float rMin, float rMax, const engine::Vector3& direction);

 private:
  friend class Singleton<MyRandom>;
  MyRandom();
  static int TimeSeed();
  static SubtractiveGenerator& Generator() { return *Instance().random; }
  static inline std::function<int()> timeSeedSource_;
};

}  // namespace QorUtils
