/*
 * Turns per-frame vertex positions into a float texture and works out which of its rows to show at
 * a given time. Bake fills the texture and the bounds, CreateMaterial binds the result to a
 * material whose clip ends at the last frame, and FrameAt does the looping arithmetic without
 * touching either.
 */
#include "engine/render/VertexAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// The smallest texture width GLES 3.0 guarantees; wider frame textures may fail on phones.
constexpr int kPortableTextureSize = 2048;
}  // namespace

int VertexAnimation::FrameAt(float time, float offsetSeconds, int startFrame, int endFrame, float fps) {
  const int lo = std::min(startFrame, endFrame), hi = std::max(startFrame, endFrame);
  // Written as a negated test so that a NaN rate also holds the first frame.
  if (!(fps > 0.0f)) return lo;
  const float span = static_cast<float>(hi - lo + 1);
  // Example: time 0.25, offset -0.5, 10 fps and frames 10..14 give floor(-2.5) = -3. With a span
  // of 5, within becomes -3 + 5 = 2, so frame 12 shows.
  const float step = std::floor((time + offsetSeconds) * fps);
  // Positive modulo, so negative offsets (instances started "earlier") still loop forward.
  float within = step - span * std::floor(step / span);
  // Rounding in the division could put the result just outside the range; the clamp keeps the
  // frame between lo and hi.
  within = std::clamp(within, 0.0f, span - 1.0f);
  return lo + static_cast<int>(within);
}

std::shared_ptr<BakedAnimation> VertexAnimation::Bake(const std::vector<std::vector<Vector3>>& frames) {
  if (frames.empty() || frames[0].empty()) {
    Log::Error("vertex animation: nothing to bake (no frames or no vertices)");
    return nullptr;
  }
  const size_t vertexCount = frames[0].size();
  // Every frame is checked before anything is allocated, because the copy loop below advances one
  // pointer without bounds checks and relies on equal row lengths.
  for (size_t f = 0; f < frames.size(); ++f) {
    if (frames[f].size() != vertexCount) {
      Log::Error("vertex animation: frame {} has {} vertices, frame 0 has {}", f, frames[f].size(), vertexCount);
      return nullptr;
    }
  }
  if (vertexCount > static_cast<size_t>(kPortableTextureSize))
    Log::WarningOnce("vat-width",
                     "vertex animation: more than 2048 vertices; the frame texture may not load on GLES 3.0");
  auto baked = std::make_shared<BakedAnimation>();
  baked->frameCount = static_cast<int>(frames.size());
  baked->vertexCount = static_cast<int>(vertexCount);
  baked->texture = std::make_shared<Texture2D>(baked->vertexCount, baked->frameCount, TextureFormat::RGBAFloat);
  // Neighbouring texels belong to unrelated vertices or other frames, so filtering between them
  // would blend wrong positions.
  baked->texture->filterMode = FilterMode::Point;
  baked->texture->name = "vertex animation frames";
  // Starts from a real vertex, as starting from zero would stretch the box to the origin.
  Vector3 mn = frames[0][0], mx = frames[0][0];
  float* out = baked->texture->floats().data();
  for (const auto& frame : frames) {
    // Four floats per vertex, row after row: with 100 vertices, vertex 5 of frame 2 starts at
    // float (2 * 100 + 5) * 4 = 820.
    for (const Vector3& p : frame) {
      *out++ = p.x, *out++ = p.y, *out++ = p.z, *out++ = 1.0f;
      mn = Vector3::Min(mn, p), mx = Vector3::Max(mx, p);
    }
  }
  baked->bounds.SetMinMax(mn, mx);
  baked->texture->Apply();
  return baked;
}

std::shared_ptr<Material> VertexAnimation::CreateMaterial(const BakedAnimation& animation, float fps,
                                                          const Color& color) {
  auto m = std::make_shared<Material>(Shader::Find("vat"));
  m->name = "VertexAnimation";
  m->set_color(color);
  m->SetTexture("_FrameTex", animation.texture);
  m->SetFloat("_FramesPerSecond", fps);
  m->SetFloat("_FrameCount", static_cast<float>(animation.frameCount));
  // The end frame is inclusive, so 60 frames end at 59.
  m->SetFloat("_EndFrame", static_cast<float>(animation.frameCount - 1));
  return m;
}

}  // namespace engine
