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
  static std::shared_ptr<Texture2D> Load(const std::string& path, ImageAlpha alpha = ImageAlpha::Straight);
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
  std::vector<float>& floats() { return floats_; }
  /// True while a loaded image's pixels are still undecoded.
  bool pixelsPending() const { return !pendingFile_.empty(); }
  /// Marks the pixels changed so the next draw uploads them again.
  void Apply() { ++version_; }

  /// The GL texture name, uploading first when needed (needs a current GL context).
  unsigned glHandle();

 private:
  Texture2D(int width, int height, std::string pendingFile, ImageAlpha alpha);  // a loaded image, undecoded
  void DecodePending() const;

  int width_, height_;
  TextureFormat format_;
  mutable std::vector<uint8_t> bytes_;
  mutable std::string pendingFile_;  // the image whose pixels are still to be decoded
  ImageAlpha pendingAlpha_ = ImageAlpha::Straight;
  std::vector<float> floats_;
  unsigned handle_ = 0;
  std::shared_ptr<RenderTexture> renderTexture_;
  uint32_t version_ = 1, uploaded_ = 0;
};

}  // namespace engine
