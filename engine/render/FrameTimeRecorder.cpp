#include "engine/render/FrameTimeRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Set while the program starts (static initialisation, after the libraries are loaded).
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string Line(const char* what, const FrameTimeRecorder::Summary& s) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s p50: %.1f p90: %.1f p99: %.1f max: %.1f fps: %.1f frames: %d\n", what, s.p50Ms,
                s.p90Ms, s.p99Ms, s.maxMs, s.fps, s.frames);
  return buf;
}

}  // namespace

FrameTimeRecorder* FrameTimeRecorder::Install(Engine& engine) {
  if (auto* r = engine.GetModule<FrameTimeRecorder>()) return r;
  auto* r = engine.AddModule(std::make_unique<FrameTimeRecorder>());
  engine.AddPhase(FramePhase::Render, [r] { r->Tick(); });
  return r;
}

void FrameTimeRecorder::Tick() {
  const auto now = std::chrono::steady_clock::now();
  cpuLast_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  if (!started_) {
    cpuStart_ = cpuLast_;
    startupMs_ = std::chrono::duration<double, std::milli>(now - kProgramStart).count();
  }
  if (started_) AddFrame(std::chrono::duration<double, std::milli>(now - last_).count(), Time::time);
  started_ = true;
  last_ = now;
}

void FrameTimeRecorder::AddFrame(double ms, double gameSeconds) {
  frames_.push_back({static_cast<float>(ms), static_cast<float>(gameSeconds)});
}

FrameTimeRecorder::Summary FrameTimeRecorder::Summarise(double from, double to) const {
  std::vector<float> ms;
  double total = 0.0;
  for (const Frame& f : frames_)
    if (f.gameSeconds >= from && f.gameSeconds < to) {
      ms.push_back(f.ms);
      total += f.ms;
    }
  Summary s;
  s.frames = static_cast<int>(ms.size());
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  s.p50Ms = Percentile(ms, 50), s.p90Ms = Percentile(ms, 90), s.p99Ms = Percentile(ms, 99);
  s.maxMs = ms.back();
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
    std::snprintf(cpu, sizeof cpu, "frame cpu ms (all threads): %.1f\n",
                  1000.0 * (cpuLast_ - cpuStart_) / static_cast<double>(frames_.size()));
    out += cpu;
  }
  if (frames_.empty() || !(window > 0.0)) return out;
  const double end = frames_.back().gameSeconds;
  for (double from = 0.0; from <= end; from += window) {
    char what[64];
    std::snprintf(what, sizeof what, "frame ms %3.0f-%3.0f s", from, from + window);
    out += Line(what, Summarise(from, from + window));
  }
  return out;
}

}  // namespace engine
