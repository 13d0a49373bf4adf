#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An offscreen colour + depth target a camera can draw into (minimap, previews, benchmarks).
/// The GL objects are made the first time it is drawn to or sampled.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;

  /// Makes the GL objects if needed; false (and one log line) when the driver refuses them.
  bool Create();
  /// Frees the GL objects (they are made again on the next use).
  void Release();
  /// The framebuffer to draw into and the colour texture to sample (0 before Create).
  unsigned framebuffer() const { return fbo_; }
  unsigned colorTexture() const { return color_; }
  /// Reads the pixels back as RGBA bytes, bottom row first (needs a current GL context).
  std::vector<uint8_t> ReadPixels();

 private:
  int width_, height_;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
