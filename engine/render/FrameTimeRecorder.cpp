/*
 * Measures wall time, CPU time and drawn geometry per frame and prints percentiles of them.
 * Install hooks Tick into the engine's Capture step; each Tick after the first stores the interval
 * since the previous one through AddFrame. Summarise filters the stored frames by game time, and
 * Report calls it for the whole span and then for each window. StartSpan drops the stored frames
 * and restarts game time and process CPU at the current point, while the start-up time is kept.
 */
#include "engine/render/FrameTimeRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Set while the program starts (static initialisation, after the libraries are loaded).
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  // Rank counts from 1: for 4 values, p99 gives ceil(3.96) = 4, the last one. The clamp keeps p 0
  // from indexing before the start.
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string Line(const char* what, const FrameTimeRecorder::Summary& s) {
  char buf[300];
  std::snprintf(buf, sizeof buf,
                "%s p50: %.1f p90: %.1f p99: %.1f max: %.1f fps: %.1f frames: %d main-thread cpu: %.1f instances: "
                "%.0f ktris: %.0f\n",
                what, s.p50Ms, s.p90Ms, s.p99Ms, s.maxMs, s.fps, s.frames, s.mainCpuMs, s.instances, s.kiloTriangles);
  return buf;
}

// Counts the calling thread only, so differences make sense only between calls on the same thread.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

FrameTimeRecorder* FrameTimeRecorder::Install(Engine& engine) {
  if (auto* r = engine.GetModule<FrameTimeRecorder>()) return r;
  auto* r = engine.AddModule(std::make_unique<FrameTimeRecorder>());
  r->engine_ = &engine;
  // The step holds a plain pointer to the module, so the recorder must live as long as the step
  // can run.
  engine.AddStep(FrameStep::Capture, [r] { r->Tick(); });
  return r;
}

void FrameTimeRecorder::Tick() {
  const auto now = std::chrono::steady_clock::now();
  cpuLast_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  // The first tick has no earlier one to measure from, so it sets the baselines and the start-up
  // time and records no frame.
  if (!started_) {
    cpuStart_ = cpuLast_;
    startupMs_ = std::chrono::duration<double, std::milli>(now - kProgramStart).count();
  }
  const double threadCpu = ThreadCpuMs();
  if (started_) {
    const Renderer* renderer = engine_ ? engine_->GetModule<Renderer>() : nullptr;
    AddFrame(std::chrono::duration<double, std::milli>(now - last_).count(), Time::time - spanOrigin_,
             threadCpu - threadCpuLast_, renderer ? renderer->stats().instances : 0,
             renderer ? renderer->stats().triangles : 0);
  }
  threadCpuLast_ = threadCpu;
  started_ = true;
  last_ = now;
}

void FrameTimeRecorder::StartSpan() {
  // last_ and threadCpuLast_ stay as they are, so the first frame of the new span is still timed
  // from the previous tick.
  frames_.clear();
  spanOrigin_ = Time::time;
  cpuStart_ = cpuLast_;
}

void FrameTimeRecorder::AddFrame(double ms, double gameSeconds, double mainCpuMs, int instances, int64_t triangles) {
  frames_.push_back({static_cast<float>(ms), static_cast<float>(gameSeconds), static_cast<float>(mainCpuMs), instances,
                     static_cast<float>(triangles) / 1000.0f});
}

FrameTimeRecorder::Summary FrameTimeRecorder::Summarise(double from, double to) const {
  std::vector<float> ms;
  double total = 0.0, cpu = 0.0, inst = 0.0, tris = 0.0;
  for (const Frame& f : frames_)
    if (f.gameSeconds >= from && f.gameSeconds < to) {
      ms.push_back(f.ms);
      total += f.ms;
      cpu += f.mainCpuMs, inst += f.instances, tris += f.kiloTriangles;
    }
  Summary s;
  s.frames = static_cast<int>(ms.size());
  // Returns all zeros when no frame falls in the range, which also keeps the means below from
  // dividing by zero.
  if (ms.empty()) return s;
  s.mainCpuMs = cpu / s.frames, s.instances = inst / s.frames, s.kiloTriangles = tris / s.frames;
  std::sort(ms.begin(), ms.end());
  s.p50Ms = Percentile(ms, 50), s.p90Ms = Percentile(ms, 90), s.p99Ms = Percentile(ms, 99);
  s.maxMs = ms.back();
  // Frames over total time, not the mean of per-frame rates: frames of 10 and 30 ms give 2 in 40
  // ms, or 50 fps.
  s.fps = total > 0.0 ? 1000.0 * s.frames / total : 0.0;
  return s;
}

std::string FrameTimeRecorder::Report(double window) const {
  char startup[80];
  std::snprintf(startup, sizeof startup, "start-up to first frame ms: %.0f\n", startupMs_);
  std::string out = startup;
  out += Line("frame ms", Summarise());
  if (frames_.size() > 0) {
    char cpu[80];
    // Process CPU covers every thread, so on several cores this can exceed the wall time of a
    // frame.
    std::snprintf(cpu, sizeof cpu, "frame cpu ms (all threads): %.1f\n",
                  1000.0 * (cpuLast_ - cpuStart_) / static_cast<double>(frames_.size()));
    out += cpu;
  }
  // A zero window would never advance the loop below; the negated test rejects NaN too.
  if (frames_.empty() || !(window > 0.0)) return out;
  const double end = frames_.back().gameSeconds;
  // Windows exclude their upper end, so the loop includes from == end. With 30 s windows and a
  // last frame at 60 s, a third window from 60 to 90 holds that frame.
  for (double from = 0.0; from <= end; from += window) {
    char what[64];
    std::snprintf(what, sizeof what, "frame ms %3.0f-%3.0f s", from, from + window);
    out += Line(what, Summarise(from, from + window));
  }
  return out;
}

}  // namespace engine
