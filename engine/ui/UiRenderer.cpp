/*
 * Uploads a batcher's whole vertex array once per Draw and issues an indexed draw for each batch.
 * The constructor records the vertex layout in a vertex array object, and EnsureIndices keeps one
 * index buffer large enough for the frame's quads. TextureHandle prepares mipmaps and filtering
 * just before a texture is bound. Construction, drawing and destruction all make GL calls, so the
 * context must be current for each.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiBatcher.h"

namespace engine {

UiRenderer::UiRenderer() {
  shader_ = Shader::Find("ui");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at the time of each call,
  // so vbo_ is bound first. Locations 0 to 5 must match the shader's inputs, and a change to
  // UiVertex must be carried over here.
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised, so the shader reads bytes 0 to 255 as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, clip)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, texSlot)));
  // The element buffer binding belongs to the vertex array object, so it is made while vao_ is
  // still bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

// Every quad uses the same index pattern, so the buffer is rewritten only when it must grow: quad
// 1 gets 4, 5, 6, 4, 6, 7. Growth is at least double plus 256: 10 quads allocate 256, and a later
// 300 allocate 768. The caller must have ibo_ bound, as the upload goes to the current element
// buffer.
void UiRenderer::EnsureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max(quads, indexQuads_ * 2 + 256);
  std::vector<uint32_t> idx(indexQuads_ * 6);
  for (uint32_t q = 0; q < indexQuads_; ++q) {
    const uint32_t v = q * 4;
    const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(quad, quad + 6, &idx[q * 6]);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
}

unsigned UiRenderer::TextureHandle(Texture2D& t) {
  const unsigned h = t.glHandle();
  // Sprite atlases never change after loading and are drawn smaller than made on most
  // screens, so they get mipmaps (loaded atlases bring their own); the glyph atlas is rasterised
  // at the shown size and changes.
  if (&t == Font::atlasTexture().get() || t.width() <= 16) return h;
  auto [it, fresh] = mipmapped_.try_emplace(&t, MipState{0, false});
  MipState& state = it->second;
  // A known texture returns early only if neither its upload nor the blend setting has changed.
  if (!fresh && state.uploadStamp == t.uploadStamp() && state.blend == mipBlend_) return h;
  glBindTexture(GL_TEXTURE_2D, h);
  // Levels are generated only after a new upload and only for textures without their own;
  // switching the blend setting alone just changes the filter.
  if (state.uploadStamp != t.uploadStamp() && !t.mipmapped()) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipBlend_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  state = {t.uploadStamp(), mipBlend_};
  return h;
}

int UiRenderer::Draw(const UiBatcher& batcher, int w, int h) {
  const auto& verts = batcher.vertices();
  // Returns before touching any GL state when there is nothing to draw.
  if (verts.empty() || batcher.batches().empty()) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Source colour is added at full weight, so shaders must output colour already multiplied by
  // alpha.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  EnsureIndices(verts.size() / 4);

  static const char* kSamplers[UiBatch::kMaxTextures] = {"_Tex0", "_Tex1", "_Tex2", "_Tex3"};
  const float screen[4] = {static_cast<float>(w), static_cast<float>(h), 0, 0};
  int calls = 0;
  for (const UiBatch& b : batcher.batches()) {
    if (b.quadCount == 0) continue;
    Shader& shader = b.material && b.material->shader ? *b.material->shader : *shader_;
    glUseProgram(shader.program());
    shader.SetUniform("uScreenSize", screen);
    if (b.material)
      for (const auto& v : b.material->values()) {
        const float f[4] = {v.v.x, v.v.y, v.v.z, v.v.w};
        shader.SetUniform(Shader::PropertyName(v.id), f);
      }
    // Units beyond textureCount repeat the first texture, so all four samplers have something
    // bound. TextureHandle may bind the texture itself, but on this same active unit, so other
    // units are undisturbed.
    for (int i = 0; i < UiBatch::kMaxTextures; ++i) {
      Texture2D* t = (i < b.textureCount ? b.textures[i] : b.textures[0]).get();
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, t ? TextureHandle(*t) : Texture2D::white()->glHandle());
      if (int loc = shader.Location(kSamplers[i]); loc >= 0) glUniform1i(loc, i);
    }
    // Offsets are in bytes: firstQuad 10 with quadCount 3 draws 18 indices starting at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
    ++calls;
  }
  // Blending goes off and depth writes come back on, but depth test, face culling and scissor stay
  // disabled for whatever draws next.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  return calls;
}

}  // namespace engine
