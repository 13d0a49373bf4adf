#pragma once
#include <vector>

namespace engine {

/// A camera's depth as a texture, taken after its opaque draws so that what it draws blended
/// afterwards (soft particles, fog) can read how far the scene behind each pixel is. Values are
/// window depths, 0 at the near plane to 1 at the far plane.
///
/// The depth is copied from the camera's target by a framebuffer blit, which needs the texture
/// in the target's own depth format; when the driver still refuses, the renderer draws the
/// opaque geometry a second time straight into the texture.
class CameraDepthTexture {
 public:
  CameraDepthTexture() = default;
  ~CameraDepthTexture();
  CameraDepthTexture(const CameraDepthTexture&) = delete;
  CameraDepthTexture& operator=(const CameraDepthTexture&) = delete;

  /// Copies the depth of `sourceFramebuffer` (0: the window) inside the pixel rectangle. False
  /// when the blit fails, and from then on without trying again: draw with BeginDrawInto instead.
  bool CopyFrom(unsigned sourceFramebuffer, int x, int y, int width, int height);
  /// Binds the texture as the depth target of a `width` × `height` draw and clears it.
  bool BeginDrawInto(int width, int height);

  unsigned texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The depths, bottom row first (desktop GL; for tests and tools).
  std::vector<float> ReadDepth() const;

 private:
  struct Format {
    int internalFormat, format, type;
  };
  static Format SourceFormat(unsigned sourceFramebuffer);
  bool Ensure(int width, int height, const Format& f);
  void Release();

  unsigned framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0, internalFormat_ = 0;
  bool blitWorks_ = true;
};

}  // namespace engine
