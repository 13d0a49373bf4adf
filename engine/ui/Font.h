#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

/// Regular, bold, italic and bold italic faces of one family found through fontconfig, plus a
/// CJK fallback face for characters the family lacks. Metrics come from the faces' design
/// units, so layout is the same at every pixel size; glyphs are rasterised on demand into the
/// shared glyph atlas at the pixel size they are drawn at.
class Font {
 public:
  /// The family by name ("DejaVu Sans"), loaded once. Never null: a family that cannot be found
  /// logs once and draws with whatever fontconfig offers instead, or with nothing.
  static Font* Find(const std::string& family);
  /// Drops every loaded font and the glyph atlas.
  static void ClearCache();

  /// Style index: bit 0 bold, bit 1 italic.
  static int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }

  /// Which face draws `codepoint` in a style: the style's face, else the fallback, else the
  /// replacement character in the style's face. Returns the face slot and its glyph index.
  struct GlyphRef {
    int face = -1;  // -1: nothing can draw it
    uint32_t glyph = 0;
  };
  GlyphRef Resolve(uint32_t codepoint, int style);
  /// Horizontal advance of a glyph at `size` canvas units.
  float Advance(const GlyphRef& g, float size);
  /// Distance from the baseline to the top of a line, and the full line height, at `size`.
  float Ascent(float size) const { return ascent_ * size; }
  float LineHeight(float size) const { return lineHeight_ * size; }
  /// True when at least the regular face loaded.
  bool valid() const { return faceCount_ > 0; }

  /// A rasterised glyph in the glyph atlas: uvs, bitmap size and bearing, in pixels.
  struct Baked {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0, left = 0, top = 0;
  };
  /// The glyph at `pixelSize`, rasterised now if needed. An empty glyph (a space) has zero size.
  const Baked& Bake(const GlyphRef& g, int pixelSize);

  /// The shared glyph atlas texture (RGBA, white with coverage in alpha, premultiplied).
  static std::shared_ptr<Texture2D> atlasTexture();
  /// Bumped when the atlas had to be cleared; meshes made before must be rebuilt.
  static uint32_t atlasGeneration();

  ~Font();

 private:
  Font() = default;
  bool LoadFace(int slot, const std::string& pattern, const std::string& wantFamily, const char* language = nullptr);
  static constexpr int kFaces = 6;  // regular, bold, italic, bold italic, CJK fallback, Hangul fallback
  static constexpr int kFallback = 4;
  static constexpr int kHangulFallback = 5;  // the CJK fallback has almost no Hangul syllables
  void* faces_[kFaces] = {};
  int faceCount_ = 0;
  float ascent_ = 0.8f, lineHeight_ = 1.2f;  // per unit of size
  std::unordered_map<uint64_t, GlyphRef> resolved_;
  std::unordered_map<uint64_t, float> advances_;  // design units per em
  std::unordered_map<uint64_t, Baked> baked_;
  uint32_t bakedGeneration_ = 0;
};

}  // namespace engine
