#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// Frame-time percentiles of a windowed run: the wall time from one frame's drawing to the next
/// (simulation, drawing and the swap all included), for the frame benchmark and the stats overlay.
class FrameTimeRecorder {
 public:
  struct Summary {
    int frames = 0;
    double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;
    double fps = 0;            // frames over the wall time they took
    double mainCpuMs = 0;      // mean CPU time of the main thread (game, our drawing, the driver's vertex work)
    double instances = 0;      // mean instances drawn
    double kiloTriangles = 0;  // mean thousands of triangles drawn
  };

  /// Adds the recording step to the render phase (once; later calls return the installed one).
  static FrameTimeRecorder* Install(Engine& engine);

  /// Forgets the frames so far and counts game time from now: the report covers what follows
  /// (a match, not the home screen and loading before it).
  void StartSpan();
  /// Records one frame of `ms` wall milliseconds that ended at `gameSeconds` of game time.
  void AddFrame(double ms, double gameSeconds, double mainCpuMs = 0, int instances = 0, int64_t triangles = 0);
  /// Percentiles of the frames whose game time lies in [fromSeconds, toSeconds).
  Summary Summarise(double fromSeconds = 0, double toSeconds = 1e30) const;
  /// One line for the whole run, then one per `windowSeconds` of game time. The CPU time per frame
  /// of every thread says what a frame costs even when other work shares the machine.
  std::string Report(double windowSeconds = 30.0) const;
  int frameCount() const { return static_cast<int>(frames_.size()); }
  /// Milliseconds from the program's start to the end of its first drawn frame (0 before it).
  double startupMs() const { return startupMs_; }

 private:
  struct Frame {
    float ms;
    float gameSeconds;
    float mainCpuMs;
    int instances;
    float kiloTriangles;
  };
  void Tick();
  std::vector<Frame> frames_;
  std::chrono::steady_clock::time_point last_{};
  double cpuStart_ = 0, cpuLast_ = 0;
  double startupMs_ = 0;
  double threadCpuLast_ = 0;
  double spanOrigin_ = 0;     // game seconds at which the span began
  Engine* engine_ = nullptr;  // the process's CPU seconds, every thread (the driver's too)
  bool started_ = false;
};

}  // namespace engine
