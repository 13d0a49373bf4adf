/*
 * Keeps a depth texture with its own framebuffer and fills it either by blitting from a camera's
 * target or by being bound for a second draw. CopyFrom asks SourceFormat for the target's depth
 * layout, lets Ensure build a matching texture, then blits. BeginDrawInto uses a fixed 24-bit
 * format instead and leaves the framebuffer bound for the caller's draws. Both reuse the texture
 * while size and format stay the same. These calls change GL bindings and need a current context.
 */
#include "engine/render/CameraDepthTexture.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {
// GL can hold more than one error flag and returns one per call, so this loops until none is left.
void ClearGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// An attachment's parameter, or `fallback` when there is nothing attached there.
GLint AttachmentParameter(GLenum attachment, GLenum pname, GLint fallback) {
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  // With nothing attached, asking for other parameters such as the sizes is itself a GL error, so
  // the fallback is returned first.
  if (type == GL_NONE) return fallback;
  GLint value = fallback;
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, pname, &value);
  return value;
}
}  // namespace

CameraDepthTexture::~CameraDepthTexture() {
  // Without a context there is nothing to issue the delete calls to.
  if (HasGlContext()) Release();
}

void CameraDepthTexture::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  // Zeroing the names and sizes makes the next Ensure allocate again instead of matching a deleted
  // texture.
  framebuffer_ = texture_ = 0;
  width_ = height_ = internalFormat_ = 0;
}

CameraDepthTexture::Format CameraDepthTexture::SourceFormat(unsigned source) {
  // The window names its buffers differently from framebuffer objects.
  const GLenum depthAt = source ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
  const GLenum stencilAt = source ? GL_STENCIL_ATTACHMENT : GL_STENCIL;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  const GLint bits = AttachmentParameter(depthAt, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, 24);
  const GLint kind = AttachmentParameter(depthAt, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, GL_UNSIGNED_NORMALIZED);
  const GLint stencil = AttachmentParameter(stencilAt, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, 0);
  // Drops errors raised by the queries so that they are not blamed on later GL calls.
  ClearGlErrors();
  // A depth blit needs identical formats on both sides, so a stencil in the source means a packed
  // depth-stencil texture even though stencil is not copied. For example, 24-bit depth with 8-bit
  // stencil selects GL_DEPTH24_STENCIL8.
  if (stencil > 0)
    return kind == GL_FLOAT ? Format{GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV}
                            : Format{GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
  if (kind == GL_FLOAT) return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
  if (bits == 16) return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
  if (bits == 32) return {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
  return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
}

bool CameraDepthTexture::Ensure(int width, int height, const Format& f) {
  // The internal format is part of the key: a target of the same size but another depth layout
  // needs a new texture.
  if (texture_ && width == width_ && height == height_ && f.internalFormat == internalFormat_) return true;
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, width, height, 0, f.format, f.type, nullptr);
  // Nearest filtering keeps depths from being averaged across an object's edge, which would give a
  // distance where nothing stands.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison off, a shader samples the stored depth itself rather than a pass or fail
  // result.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const GLenum attachment = f.format == GL_DEPTH_STENCIL ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so drawing to and reading from colour are both turned off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::WarningOnce("camera-depth-fbo",
                     "renderer: the camera depth texture's framebuffer is incomplete; no depth texture");
    Release();
    return false;
  }
  // Recorded after the completeness check, so a failed attempt leaves the sizes at zero and the
  // next call tries again.
  width_ = width, height_ = height, internalFormat_ = f.internalFormat;
  return true;
}

bool CameraDepthTexture::CopyFrom(unsigned source, int x, int y, int width, int height) {
  if (!blitWorks_) return false;
  if (!Ensure(width, height, SourceFormat(source))) return false;
  // Empties the error queue so that the check after the blit reports the blit and its binds, not
  // something older.
  ClearGlErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  const bool ok = glGetError() == GL_NO_ERROR;
  // GL_FRAMEBUFFER sets both the read and draw bindings, so later draws go to the camera's target
  // again rather than into the depth texture.
  glBindFramebuffer(GL_FRAMEBUFFER, source);
  // One failure is remembered for the life of this object, and later calls return false before
  // touching GL.
  blitWorks_ = ok;
  if (!ok)
    Log::WarningOnce("camera-depth-blit", "renderer: the driver cannot copy a camera's depth; it is drawn again");
  return ok;
}

bool CameraDepthTexture::BeginDrawInto(int width, int height) {
  if (!Ensure(width, height, {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT})) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part or
  // all of the old depth could remain.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

std::vector<float> CameraDepthTexture::ReadDepth() const {
  // Without a texture the sizes are zero and the result is empty.
  std::vector<float> out(static_cast<size_t>(width_) * height_, 1.0f);
  if (!texture_) return out;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return out;
}

}  // namespace engine
