/*
 * Finds faces through fontconfig, loads them with FreeType and turns characters into textured
 * glyphs. Resolve picks a face slot and glyph index, Advance gives the spacing from unscaled
 * design units, and Bake rasterises the glyph into one atlas shared by the fonts. Fonts are kept
 * in a process-wide map keyed by the requested family. A reset of the atlas bumps its generation,
 * and a font holding entries from an older generation drops them on its next Bake.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include "engine/core/GameObject.h"
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// A failed start is remembered as null, so it is logged once. The library stays open until the
// process ends, so fonts destroyed with the static map can still release their faces.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("text: FreeType did not start; texts are not drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// The glyph atlas: rows of glyphs packed left to right (a shelf packer), cleared when full.
struct GlyphAtlas {
  std::shared_ptr<Texture2D> texture;
  int x = 1, y = 1, rowHeight = 0;
  uint32_t generation = 1;

  // Swaps in a new transparent texture; the generation bump is what marks uvs baked against the
  // old one as stale.
  void Reset(int size) {
    texture = std::make_shared<Texture2D>(size, size);
    texture->name = "glyph atlas";
    std::fill(texture->bytes().begin(), texture->bytes().end(), 0);
    texture->Apply();
    x = y = 1;
    rowHeight = 0;
    ++generation;
  }
  // A place for a w x h bitmap (top-left, rows counted from the top), or false when full.
  bool Place(int w, int h, int& outX, int& outY) {
    const int size = texture->width();
    if (w + 2 > size || h + 2 > size) return false;
    // Advancing by w + 1 from a start at 1 leaves an empty pixel between neighbours, so filtering
    // does not mix them. A 10 x 12 glyph at (1, 1) moves x to 12; the next row then starts at y =
    // 14 if nothing taller joins.
    if (x + w + 1 > size) x = 1, y += rowHeight + 1, rowHeight = 0;
    if (y + h + 1 > size) return false;
    outX = x, outY = y;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
  }
};

GlyphAtlas& Atlas() {
  static GlyphAtlas atlas = [] {
    GlyphAtlas a;
    a.Reset(1024);
    return a;
  }();
  return atlas;
}

std::map<std::string, std::unique_ptr<Font>>& Fonts() {
  static std::map<std::string, std::unique_ptr<Font>> fonts;
  return fonts;
}

}  // namespace

Font::~Font() {
  for (void* f : faces_)
    if (f) FT_Done_Face(static_cast<FT_Face>(f));
}

bool Font::LoadFace(int slot, const std::string& family, const std::string& want, const char* language) {
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (language) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  const bool bold = slot == 1 || slot == 3, italic = slot == 2 || slot == 3;
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  FcChar8* got = nullptr;
  int index = 0;
  bool ok = false;
  // file and got point into match, so it has to live until the face is open and the warning is
  // built.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetString(match, FC_FAMILY, 0, &got);
    const std::string gotFamily = got ? reinterpret_cast<const char*>(got) : "";
    // fontconfig normally offers the closest font instead of failing, so a missing family shows up
    // as a different name. An empty want accepts that silently.
    if (!want.empty() && gotFamily != want)
      Log::WarningOnce(
          "font:" + want + ":" + std::to_string(slot),
          "missing font: " + want + " (using " + (gotFamily.empty() ? "an unnamed font" : gotFamily) + ")");
    FT_Face face = nullptr;
    if (Library() && FT_New_Face(Library(), reinterpret_cast<const char*>(file), index, &face) == 0) {
      faces_[slot] = face;
      ++faceCount_;
      ok = true;
    }
  }
  FcPatternDestroy(match);
  return ok;
}

Font* Font::Find(const std::string& family) {
  auto& fonts = Fonts();
  auto it = fonts.find(family);
  if (it != fonts.end()) return it->second.get();
  auto font = std::unique_ptr<Font>(new Font());
  const std::string name = family.empty() ? "DejaVu Sans" : family;
  for (int s = 0; s < 4; ++s) font->LoadFace(s, name, s == 0 ? name : std::string());
  font->LoadFace(kFallback, "Droid Sans Fallback", "Droid Sans Fallback");
  font->LoadFace(kHangulFallback, "NanumGothic", "NanumGothic", "ko");
  if (!font->faces_[0]) {
    // Slot 0 supplies the metrics and is Resolve's fallback, so the first face that did load moves
    // there. Its old slot is nulled, or the destructor would release the face twice.
    for (int s = 1; s < kFaces && !font->faces_[0]; ++s) font->faces_[0] = font->faces_[s], font->faces_[s] = nullptr;
    if (!font->faces_[0]) Log::WarningOnce("font-none:" + name, "missing font: " + name + " (texts are not drawn)");
  }
  if (auto* f = static_cast<FT_Face>(font->faces_[0])) {
    const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 1000);
    font->ascent_ = static_cast<float>(f->ascender) / em;
    font->lineHeight_ = static_cast<float>(f->height > 0 ? f->height : f->ascender - f->descender) / em;
  }
  Font* raw = font.get();
  fonts.emplace(family, std::move(font));
  return raw;
}

// Destroys the Font objects, so pointers obtained from Find must be looked up again.
void Font::ClearCache() {
  Fonts().clear();
  Atlas().Reset(1024);
}

Font::GlyphRef Font::Resolve(uint32_t cp, int style) {
  const uint64_t key = (static_cast<uint64_t>(cp) << 3) | static_cast<uint64_t>(style);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;
  GlyphRef ref;
  const int first = faces_[style] ? style : 0;
  for (int slot : {first, 0, kFallback, kHangulFallback}) {
    auto* f = static_cast<FT_Face>(faces_[slot]);
    if (!f) continue;
    if (const FT_UInt gi = FT_Get_Char_Index(f, cp)) {
      ref = {slot, gi};
      break;
    }
  }
  // Both substitutes are excluded here, which ends the recursion after one step. If the substitute
  // is missing too, face stays -1 and that result is cached.
  if (ref.face < 0 && cp != kReplacement && cp != '?') ref = Resolve(cp < 0x20 ? '?' : kReplacement, style);
  resolved_.emplace(key, ref);
  return ref;
}

float Font::Advance(const GlyphRef& g, float size) {
  if (g.face < 0) return 0.0f;
  const uint64_t key = (static_cast<uint64_t>(g.glyph) << 3) | static_cast<uint64_t>(g.face);
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    auto* f = static_cast<FT_Face>(faces_[g.face]);
    FT_Fixed adv = 0;
    FT_Get_Advance(f, g.glyph, FT_LOAD_NO_SCALE, &adv);
    // Stored per em, so one entry serves every size: 1024 units in a 2048 unit em is 0.5, which
    // advances 10 at size 20.
    const float em = static_cast<float>(f->units_per_EM > 0 ? f->units_per_EM : 1000);
    it = advances_.emplace(key, static_cast<float>(adv) / em).first;
  }
  return it->second * size;
}

const Font::Baked& Font::Bake(const GlyphRef& g, int pixelSize) {
  static const Baked empty;
  if (g.face < 0 || pixelSize <= 0) return empty;
  GlyphAtlas& atlas = Atlas();
  if (bakedGeneration_ != atlas.generation) baked_.clear(), bakedGeneration_ = atlas.generation;
  // The face slot takes the low 3 bits and the size the next 13, so pixelSize has to stay below
  // 8192 to keep clear of the glyph index.
  const uint64_t key =
      (static_cast<uint64_t>(g.glyph) << 16) | (static_cast<uint64_t>(pixelSize) << 3) | static_cast<uint64_t>(g.face);
  auto it = baked_.find(key);
  if (it != baked_.end()) return it->second;
  auto* f = static_cast<FT_Face>(faces_[g.face]);
  Baked b;
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(f, g.glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bm = f->glyph->bitmap;
    b.width = static_cast<int>(bm.width), b.height = static_cast<int>(bm.rows);
    b.left = f->glyph->bitmap_left, b.top = f->glyph->bitmap_top;
    int px = 0, py = 0;
    if (b.width > 0 && b.height > 0) {
      // A reset doubles the width up to 4096 and from then on just empties the atlas. The bitmap
      // still sits in the face's glyph slot, so the second Place needs no new render.
      if (!atlas.Place(b.width, b.height, px, py)) {
        // Full: start over, bigger once. Texts see the new generation and rebuild next frame.
        atlas.Reset(std::min(atlas.texture->width() * 2, 4096));
        baked_.clear();
        bakedGeneration_ = atlas.generation;
        if (!atlas.Place(b.width, b.height, px, py)) return baked_.emplace(key, Baked{}).first->second;
      }
      auto& bytes = atlas.texture->bytes();
      const int size = atlas.texture->width();
      for (int row = 0; row < b.height; ++row) {
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        // Texture rows are stored bottom up, bitmap rows top down: in a 1024 atlas, row 0 of a
        // glyph at py 1 goes to texture row 1022. The v coordinates below are flipped to match.
        uint8_t* dst = &bytes[(static_cast<size_t>(size - 1 - (py + row)) * size + px) * 4];
        for (int col = 0; col < b.width; ++col, dst += 4) dst[0] = dst[1] = dst[2] = dst[3] = src[col];
      }
      atlas.texture->Apply();
      const float s = static_cast<float>(size);
      b.u0 = px / s, b.u1 = (px + b.width) / s;
      b.v1 = 1.0f - py / s, b.v0 = 1.0f - (py + b.height) / s;
    }
  }
  // A glyph that failed to render is stored with zero size, so it is not retried until the entries
  // are cleared. The returned reference survives later inserts but not a clear, which another Bake
  // can cause.
  return baked_.emplace(key, b).first->second;
}

std::shared_ptr<Texture2D> Font::atlasTexture() { return Atlas().texture; }
uint32_t Font::atlasGeneration() { return Atlas().generation; }

}  // namespace engine
