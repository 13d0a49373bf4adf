/*
 * Builds an offscreen framebuffer from a colour attachment of either kind and a depth-stencil
 * renderbuffer, and frees them again. Create starts by releasing what the object held, so it can
 * be called again to change size or format. Release is the one place that deletes GL objects, and
 * there is no destructor, so the owner has to call it while the context is current.
 */
#include "engine/render/SceneBuffer.h"

#include <epoxy/gl.h>

namespace engine {

bool SceneBuffer::Create(int w, int h, int sampleCount, bool colorTexture) {
  Release();
  // Set after Release, which resets every field, and before anything is generated, because Release
  // reads it to pick the matching delete call if the framebuffer turns out incomplete.
  colorIsTexture = colorTexture;
  if (colorIsTexture) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, w, h);
  }
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  // All attachments need the same sample count. The colour texture is single-sampled, so that mode
  // needs a sampleCount of 0; with more, the completeness check below fails and Create returns
  // false.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH24_STENCIL8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colorIsTexture)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  width = w, height = h, samples = sampleCount;
  return true;
}

void SceneBuffer::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color && colorIsTexture) glDeleteTextures(1, &color);
  if (color && !colorIsTexture) glDeleteRenderbuffers(1, &color);
  // Zeroes the names as well as the sizes, so a second Release deletes nothing.
  if (depth) glDeleteRenderbuffers(1, &depth);
  *this = SceneBuffer();
}

}  // namespace engine
