#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  const size_t n = static_cast<size_t>(width_) * height_ * 4;
  if (format_ == TextureFormat::RGBA32)
    bytes_.assign(n, 255);
  else
    floats_.assign(n, 0.0f);
}

Texture2D::~Texture2D() {
  if (handle_ && HasGlContext()) glDeleteTextures(1, &handle_);
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
  static const std::shared_ptr<Texture2D> tex = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "white";
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, ImageAlpha alpha) {
  auto file = Resources::Resolve(path, {"", ".png"});
  if (!file) {
    Resources::ReportMissing("texture", path);
    return white();
  }
  int w = 0, h = 0;
  std::string error;
  if (!ReadImageSize(file->string(), w, h, error)) {
    Resources::ReportMissing("texture (" + error + ")", path);
    return white();
  }
  auto tex = std::shared_ptr<Texture2D>(new Texture2D(w, h, file->string(), alpha));
  tex->name = path;
  return tex;
}

Texture2D::Texture2D(int width, int height, std::string pendingFile, ImageAlpha alpha)
    : width_(width),
      height_(height),
      format_(TextureFormat::RGBA32),
      pendingFile_(std::move(pendingFile)),
      pendingAlpha_(alpha) {}

void Texture2D::DecodePending() const {
  if (pendingFile_.empty()) return;
  const std::string file = std::move(pendingFile_);
  pendingFile_.clear();
  int w = 0, h = 0;
  std::string error;
  bytes_ = ReadImageRgba(file, w, h, error);
  if (w != width_ || h != height_ || bytes_.empty()) {
    // The header read at load was fine but the pixels are not (or the file changed since): draw
    // white at the size already handed out rather than fail later.
    Resources::ReportMissing("texture (" + (error.empty() ? "changed since it was loaded" : error) + ")", name);
    bytes_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    return;
  }
  if (pendingAlpha_ == ImageAlpha::Premultiplied)
    for (size_t i = 0; i + 3 < bytes_.size(); i += 4) {
      const unsigned a = bytes_[i + 3];
      for (int k = 0; k < 3; ++k) bytes_[i + k] = static_cast<uint8_t>((bytes_[i + k] * a + 127) / 255);
    }
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  DecodePending();
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) {
    Color32 b(c);
    bytes_[i] = b.r, bytes_[i + 1] = b.g, bytes_[i + 2] = b.b, bytes_[i + 3] = b.a;
  } else {
    floats_[i] = c.r, floats_[i + 1] = c.g, floats_[i + 2] = c.b, floats_[i + 3] = c.a;
  }
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  DecodePending();
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) return Color(Color32(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]));
  return Color(floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]);
}

std::shared_ptr<Texture2D> Texture2D::FromRenderTexture(std::shared_ptr<RenderTexture> target) {
  if (!target) return nullptr;
  auto t = std::make_shared<Texture2D>(target->width(), target->height());
  t->name = target->name;
  t->renderTexture_ = std::move(target);
  return t;
}

unsigned Texture2D::glHandle() {
  if (renderTexture_) return renderTexture_->Create() ? renderTexture_->colorTexture() : 0;
  if (uploaded_ == version_ && handle_) return handle_;
  DecodePending();
  if (!handle_) glGenTextures(1, &handle_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format_ == TextureFormat::RGBA32) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes_.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width_, height_, 0, GL_RGBA, GL_FLOAT, floats_.data());
  }
  // Float textures are not filterable on GLES 3.0; they are read with texelFetch anyway.
  const bool linear = filterMode == FilterMode::Bilinear && format_ == TextureFormat::RGBA32;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  uploaded_ = version_;
  return handle_;
}

}  // namespace engine
