#pragma once
#include <cstdint>

namespace engine {

/// What the last frame cost to draw, for the stats overlay and the benchmark.
struct RenderStats {
  int drawCalls = 0;      // instanced draws issued, shadow pass included
  int batches = 0;        // main-pass batches over all cameras
  int instances = 0;      // instances drawn in the main passes
  int64_t triangles = 0;  // main passes
  double submitMs = 0.0;  // CPU time spent culling, batching, uploading and issuing draws
  double batchMs = 0.0;   // the part of submitMs spent culling and batching (no GL calls)
};

}  // namespace engine
