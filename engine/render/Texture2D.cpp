/*
 * Keeps an image in memory and mirrors it to a GL texture when a draw asks for the handle. A
 * loaded file passes through three stages: Load reads its size, DecodePending fills in the pixels
 * on first access, and glHandle uploads them. One version counter ties the copies together: Apply
 * raises it, and the GL texture and the smaller levels are remade when the version they were made
 * from differs. Code here that reads or writes the byte pixels must call DecodePending first,
 * because until then the storage is empty.
 */
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderTexture.h"

namespace engine {

bool Texture2D::decodeOnWorkers = false;

namespace {

// What one decode of a file gives: the same whether it ran inline or on a worker.
struct DecodedImage {
  // Empty means that decoding failed.
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  std::string error;
  std::vector<std::vector<uint8_t>> mipLevels;
};

// Halves each side, never below 1, until both are 1. An 8x2 picture gives 4x1, 2x1 and 1x1; a 1x1
// picture gives no levels.
std::vector<std::vector<uint8_t>> MakeMipLevels(const std::vector<uint8_t>& bytes, int width, int height) {
  std::vector<std::vector<uint8_t>> levels;
  const std::vector<uint8_t>* above = &bytes;
  while (width > 1 || height > 1) {
    levels.push_back(HalveRgba(*above, width, height));
    // Taken again after every push_back, since growing the outer vector moves its elements and
    // would leave the old pointer dangling.
    above = &levels.back();
    width = std::max(1, width / 2), height = std::max(1, height / 2);
  }
  return levels;
}

// Runs on a worker or inline, so it works only on its arguments and a local result. Colours are
// multiplied by alpha before the levels are made, so the smaller levels are built from
// premultiplied pixels as well.
DecodedImage DecodeImage(const std::string& file, ImageAlpha alpha, Mipmaps mipmaps) {
  DecodedImage d;
  d.bytes = ReadImageRgba(file, d.width, d.height, d.error);
  if (d.bytes.empty()) return d;
  if (alpha == ImageAlpha::Premultiplied)
    for (size_t i = 0; i + 3 < d.bytes.size(); i += 4) {
      const unsigned a = d.bytes[i + 3];
      // Adding 127 rounds to nearest instead of down. Colour 200 with alpha 128 gives (25600 +
      // 127) / 255 = 100; alpha 255 leaves the colour as it was and alpha 0 gives 0.
      for (int k = 0; k < 3; ++k) d.bytes[i + k] = static_cast<uint8_t>((d.bytes[i + k] * a + 127) / 255);
    }
  if (mipmaps == Mipmaps::Generate) d.mipLevels = MakeMipLevels(d.bytes, d.width, d.height);
  return d;
}

}  // namespace

// What is needed to finish a load later. A future from std::async waits for its task when
// destroyed, so dropping a texture whose decode is still running blocks until the worker is done.
struct Texture2D::PendingDecode {
  std::string file;
  ImageAlpha alpha;
  std::future<DecodedImage> onWorker;  // invalid when the first use decodes inline
};

// Starts out opaque white for bytes and all zeros for floats. Only the storage that matches the
// format is filled; the other vector stays empty.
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

// One object shared by all callers, and also what Load returns on failure, so writing to it
// changes every place that shows it.
const std::shared_ptr<Texture2D>& Texture2D::white() {
  static const std::shared_ptr<Texture2D> tex = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "white";
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path, ImageAlpha alpha, Mipmaps mipmaps) {
  auto file = Resources::Resolve(path, {"", ".png"});
  if (!file) {
    Resources::ReportMissing("texture", path);
    return white();
  }
  int w = 0, h = 0;
  std::string error;
  // The size has to be known now, because width() and height() are answered without decoding. A
  // file whose header cannot be read ends here.
  if (!ReadImageSize(file->string(), w, h, error)) {
    Resources::ReportMissing("texture (" + error + ")", path);
    return white();
  }
  auto pending = std::make_unique<PendingDecode>();
  pending->file = file->string();
  pending->alpha = alpha;
  // The worker gets its own copies of what it reads; it never touches the texture.
  if (decodeOnWorkers) pending->onWorker = std::async(std::launch::async, DecodeImage, pending->file, alpha, mipmaps);
  auto tex = std::shared_ptr<Texture2D>(new Texture2D(w, h, std::move(pending), mipmaps));
  tex->name = path;
  return tex;
}

// Leaves the pixel storage empty. The size comes from the file header and DecodePending checks it
// against the real pixels.
Texture2D::Texture2D(int width, int height, std::unique_ptr<PendingDecode> pending, Mipmaps mipmaps)
    : width_(width), height_(height), format_(TextureFormat::RGBA32), mipmaps_(mipmaps), pending_(std::move(pending)) {}

// Const so that GetPixel can trigger it; the members it fills are mutable for that reason.
void Texture2D::DecodePending() const {
  if (!pending_) return;
  // Moved out first, so the decode happens once whichever way this function ends, and
  // pixelsPending() turns false.
  const std::unique_ptr<PendingDecode> pending = std::move(pending_);
  DecodedImage d =
      pending->onWorker.valid() ? pending->onWorker.get() : DecodeImage(pending->file, pending->alpha, mipmaps_);
  if (d.width != width_ || d.height != height_ || d.bytes.empty()) {
    // The header read at load was fine but the pixels are not (or the file changed since): draw
    // white at the size already handed out rather than fail later.
    Resources::ReportMissing("texture (" + (d.error.empty() ? "changed since it was loaded" : d.error) + ")", name);
    bytes_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    return;
  }
  bytes_ = std::move(d.bytes);
  mipLevels_ = std::move(d.mipLevels);
  // Stamps the levels with the current version so that mipLevels() does not make them again.
  // Versions start at 1, so 0 never matches and means there are none yet.
  mipsVersion_ = mipLevels_.empty() ? 0 : version_;
}

// Compares versions, not pixels: after SetPixel or a write through bytes() the old levels are
// returned until Apply is called.
const std::vector<std::vector<uint8_t>>& Texture2D::mipLevels() {
  DecodePending();
  if (mipmaps_ == Mipmaps::Generate && format_ == TextureFormat::RGBA32 && mipsVersion_ != version_) {
    mipLevels_ = MakeMipLevels(bytes_, width_, height_);
    mipsVersion_ = version_;
  }
  return mipLevels_;
}

// Writes outside the picture are ignored. The version is not raised, so a texture already uploaded
// shows the change only after Apply, and many pixels can be set for one upload.
void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  DecodePending();
  // Four values per pixel, row by row: in a picture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4
  // = 36.
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) {
    Color32 b(c);
    bytes_[i] = b.r, bytes_[i + 1] = b.g, bytes_[i + 2] = b.b, bytes_[i + 3] = b.a;
  } else {
    floats_[i] = c.r, floats_[i + 1] = c.g, floats_[i + 2] = c.b, floats_[i + 3] = c.a;
  }
}

// Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  DecodePending();
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  if (format_ == TextureFormat::RGBA32) return Color(Color32(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]));
  return Color(floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]);
}

// Null in gives null out. The size is copied once, at this call, while glHandle asks the target
// for its texture every time.
std::shared_ptr<Texture2D> Texture2D::FromRenderTexture(std::shared_ptr<RenderTexture> target) {
  if (!target) return nullptr;
  auto t = std::make_shared<Texture2D>(target->width(), target->height());
  t->name = target->name;
  t->renderTexture_ = std::move(target);
  return t;
}

unsigned Texture2D::glHandle() {
  if (renderTexture_) return renderTexture_->Create() ? renderTexture_->colorTexture() : 0;
  // uploaded_ starts at 0 and version_ at 1, so the first call always uploads. This early return
  // does not bind the texture, so callers cannot rely on it being bound. Filter and wrap settings
  // are applied only during an upload, so changing them later needs Apply.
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
  const bool mipmapped = linear && mipmaps_ == Mipmaps::Generate;
  if (mipmapped) UploadMipLevels();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                  : linear  ? GL_LINEAR
                            : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  uploaded_ = version_;
  static std::atomic<uint64_t> uploads{0};
  // Counted across all textures and atomic, so no two uploads share a stamp even when they happen
  // on different threads.
  uploadStamp_ = ++uploads;
  return handle_;
}

// Our own levels rather than glGenerateMipmap: a software driver builds a blit pipeline for it
// on the first call, a tenth of a second of a window's first frame.
void Texture2D::UploadMipLevels() {
  const auto& levels = mipLevels();
  int w = width_, h = height_;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Must follow the same halving as MakeMipLevels, or the size passed to GL would not match the
    // bytes of that level.
    w = std::max(1, w / 2), h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 levels[i].data());
  }
  // Tells GL where the chain ends, since a mipmapped filter needs every level up to this one to be
  // present. An 8x2 picture has levels 0 to 3; a 1x1 picture only level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
}

}  // namespace engine
