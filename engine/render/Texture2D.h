#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class RenderTexture;

enum class TextureFormat { RGBA32, RGBAFloat };
enum class FilterMode { Point, Bilinear };
/// How a loaded image's colours relate to its alpha: as stored, or multiplied by it on load.
enum class ImageAlpha { Straight, Premultiplied };
/// Whether a texture is sampled through a chain of smaller levels (pictures drawn smaller than made).
enum class Mipmaps { None, Generate };

/// An image in memory, uploaded to the GPU the first time it is drawn with (or after Apply).
/// RGBA32 holds bytes, RGBAFloat 32-bit floats (vertex-animation frames).
class Texture2D {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  /// A PNG under the assets root ("ui/panel" or "ui/panel.png"); a missing or unreadable file
  /// is logged once and gives a white texture so that the frame still draws.
  /// Only the size is read here; the pixels are decoded the first time anything reads, writes or
  /// draws them, so content that is never drawn (a headless run's UI) never pays for decoding.
  /// With `Mipmaps::Generate` the smaller levels are made with the pixels and uploaded with them.
  static std::shared_ptr<Texture2D> Load(const std::string& path, ImageAlpha alpha = ImageAlpha::Straight,
                                         Mipmaps mipmaps = Mipmaps::None);
  /// When true, Load starts decoding on a worker thread at once, so a window's first frame finds
  /// its pictures ready; the first use waits for that decode. Off where frames are not drawn.
  static bool decodeOnWorkers;
  /// A shared 1x1 white texture (the default for every texture slot).
  static const std::shared_ptr<Texture2D>& white();
  /// A texture that samples what cameras draw into `target` (kept alive with it), so the UI can
  /// show a live camera picture; it has no pixels of its own.
  static std::shared_ptr<Texture2D> FromRenderTexture(std::shared_ptr<RenderTexture> target);
  /// The render texture shown, or null for a texture with its own pixels.
  const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  FilterMode filterMode = FilterMode::Bilinear;
  bool repeat = false;  // false clamps to the edge
  std::string name;

  /// Pixel (0, 0) is the bottom-left, as GL samples it.
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  /// Raw storage: 4 bytes (RGBA32) or 4 floats (RGBAFloat) per pixel, rows bottom first.
  std::vector<uint8_t>& bytes() {
    DecodePending();
    return bytes_;
  }
  /// True when the texture brings its own smaller levels (made on the CPU, uploaded with it).
  bool mipmapped() const { return mipmaps_ == Mipmaps::Generate; }
  /// The smaller levels below the full picture, halving down to 1x1 (each RGBA32, rows bottom
  /// first); made again from the pixels after they changed.
  const std::vector<std::vector<uint8_t>>& mipLevels();
  std::vector<float>& floats() { return floats_; }
  /// True while a loaded image's pixels are still undecoded (or still decoding on a worker).
  bool pixelsPending() const { return pending_ != nullptr; }
  /// Marks the pixels changed so the next draw uploads them again.
  void Apply() { ++version_; }

  /// The GL texture name, uploading first when needed (needs a current GL context).
  unsigned glHandle();
  /// Different for every upload of every texture (0 before the first): who adds GL state to the
  /// texture (UI mipmaps) knows from it that an upload replaced that state.
  uint64_t uploadStamp() const { return uploadStamp_; }

 private:
  struct PendingDecode;
  Texture2D(int width, int height, std::unique_ptr<PendingDecode> pending, Mipmaps mipmaps);  // a loaded image
  void DecodePending() const;
  void UploadMipLevels();

  int width_, height_;
  TextureFormat format_;
  Mipmaps mipmaps_ = Mipmaps::None;
  mutable std::vector<uint8_t> bytes_;
  mutable std::unique_ptr<PendingDecode> pending_;  // the image whose pixels are still to be decoded
  mutable std::vector<std::vector<uint8_t>> mipLevels_;
  mutable uint32_t mipsVersion_ = 0;  // the pixel version the levels were made from
  std::vector<float> floats_;
  unsigned handle_ = 0;
  std::shared_ptr<RenderTexture> renderTexture_;
  uint32_t version_ = 1, uploaded_ = 0;
  uint64_t uploadStamp_ = 0;
};

}  // namespace engine
