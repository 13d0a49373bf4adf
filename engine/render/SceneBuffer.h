#pragma once

namespace engine {

/// A framebuffer for the 3D view of its own: colour as a texture (drawn stretched over the screen)
/// or as a renderbuffer (multisampled, resolved by a blit), depth and stencil as a renderbuffer.
/// The renderer draws into one; the program warm-up makes small ones of the same formats, so that
/// the driver builds the same code for both. Needs a current GL context.
struct SceneBuffer {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool colorIsTexture = false;

  /// Makes the buffers, leaving the framebuffer bound; false (nothing kept, framebuffer 0 bound)
  /// when the driver cannot draw into them.
  bool Create(int w, int h, int sampleCount, bool colorTexture);
  void Release();
};

}  // namespace engine
