#pragma once
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class Shader;
class Texture2D;
class UiBatcher;

/// Draws the batches of a UiBatcher over the frame with GL: one draw call per batch, blended
/// premultiplied, no depth. Needs a current GL context.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;

  /// Whether shrunk atlas pictures blend two mip levels (the default) or read the nearer one.
  void set_mipBlend(bool blend) { mipBlend_ = blend; }
  /// Draws everything the batcher holds to the screen; returns the draw calls issued.
  int Draw(const UiBatcher& batcher, int screenWidth, int screenHeight);

 private:
  void EnsureIndices(size_t quads);
  unsigned TextureHandle(Texture2D& t);
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t indexQuads_ = 0;
  std::shared_ptr<Shader> shader_;
  // Atlases given mipmaps and a filter here, at which upload (an upload resets both, and a freed
  // texture's address may come back) and whether they blend levels.
  struct MipState {
    uint64_t uploadStamp;
    bool blend;
  };
  std::map<const Texture2D*, MipState> mipmapped_;
  bool mipBlend_ = true;
};

}  // namespace engine
