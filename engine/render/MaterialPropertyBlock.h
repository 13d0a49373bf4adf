#pragma once
#include "engine/render/PropertySheet.h"

namespace engine {

/// Per-renderer values laid over the material without copying it, so renderers that differ only
/// in these values still draw in one instanced batch. The instanced properties are `_Color`,
/// `_AlphaScale`, `_GrayScaler`, `_OffsetSeconds`, `_StartFrame`, `_EndFrame` and `_FrameCount`;
/// other values are kept for reading back but do not reach the GPU: put those on a material copy.
class MaterialPropertyBlock : public PropertySheet {};

}  // namespace engine
