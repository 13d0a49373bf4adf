#pragma once
#include <array>
#include <chrono>
#include <cstddef>

namespace engine {

/// Where a frame's time went, for the stats overlay and the benchmarks.
enum class StatSection { Physics, Agents, Navigation, Render, Frame, Count };

/// Wall-clock time per section, last frame and a smoothed average, in milliseconds.
class FrameStats {
 public:
  static void Add(StatSection s, double ms) { current_[static_cast<size_t>(s)] += ms; }
  /// Closes the frame: last-frame values become readable and the average moves toward them.
  static void EndFrame() {
    for (size_t i = 0; i < kCount; ++i) {
      last_[i] = current_[i];
      average_[i] = average_[i] * 0.9 + current_[i] * 0.1;
      current_[i] = 0;
    }
  }
  static double Last(StatSection s) { return last_[static_cast<size_t>(s)]; }
  static double Average(StatSection s) { return average_[static_cast<size_t>(s)]; }

 private:
  static constexpr size_t kCount = static_cast<size_t>(StatSection::Count);
  static inline std::array<double, kCount> current_{}, last_{}, average_{};
};

/// Adds the time between construction and destruction to a section.
class ScopedStat {
 public:
  explicit ScopedStat(StatSection s) : section_(s), start_(std::chrono::steady_clock::now()) {}
  ~ScopedStat() {
    FrameStats::Add(section_,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }

 private:
  StatSection section_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
