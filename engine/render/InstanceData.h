#pragma once
#include <cstddef>

namespace engine {

/// What one instance of a batch sends to the GPU (attributes 4..10 of every shader).
struct InstanceData {
  float model[16];  // local to world, column-major
  float color[4];   // _Color
  float anim[4];    // _OffsetSeconds, _StartFrame, _EndFrame, _FrameCount
  float extra[4];   // _AlphaScale, _GrayScaler, receive shadows (0/1), unused
};

}  // namespace engine
