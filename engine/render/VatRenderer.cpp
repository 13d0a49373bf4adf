/*
 * Selects and reports the baked frame range one renderer plays: SetClip writes the range into the
 * property block, and FrameAt reads it back to compute the current frame on the CPU.
 */
#include "engine/render/VatRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Frustum.h"

namespace engine {

ENGINE_COMPONENT(VatRenderer);

void VatRenderer::SetClip(int startFrame, int endFrame, float offsetSeconds) {
  // Edits a copy of the current block and puts it back, so properties set elsewhere survive.
  MaterialPropertyBlock block = propertyBlock();
  block.SetFloat("_StartFrame", static_cast<float>(startFrame));
  block.SetFloat("_EndFrame", static_cast<float>(endFrame));
  block.SetFloat("_OffsetSeconds", offsetSeconds);
  if (animation) block.SetFloat("_FrameCount", static_cast<float>(animation->frameCount));
  SetPropertyBlock(block);
}

int VatRenderer::FrameAt(float time) const {
  const auto& m = drawMaterial();
  // The renderer's own block wins over the material, and the fallback applies when there is no
  // material. The frame rate below skips the block and comes from the material alone.
  auto value = [&](const char* name, float fallback) {
    const MaterialPropertyBlock& b = propertyBlock();
    if (b.Has(name)) return b.GetFloat(name);
    return m ? m->GetFloat(name, fallback) : fallback;
  };
  const float fps = m ? m->GetFloat("_FramesPerSecond", 30.0f) : 30.0f;
  return VertexAnimation::FrameAt(time, value("_OffsetSeconds", 0.0f), static_cast<int>(value("_StartFrame", 0.0f)),
                                  static_cast<int>(value("_EndFrame", 0.0f)), fps);
}

Bounds VatRenderer::localBounds() const { return animation ? animation->bounds : MeshRenderer::localBounds(); }

}  // namespace engine
