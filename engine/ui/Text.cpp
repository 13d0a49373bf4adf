/*
 * Turns a text component's fields into laid-out glyphs and then into textured quads. Settings
 * gathers the fields, Cached runs LayoutText only when its key changes, and PopulateMesh bakes
 * each visible glyph at its on-screen pixel size. The drawn layout and the two measurements have a
 * slot and key each, so measuring does not evict the layout being drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Text);

TextSettings Text::Settings(Vector2 size) const {
  TextSettings s;
  s.font = Font::Find(font);
  s.base.size = static_cast<float>(std::clamp(fontSize, 1, 1000));
  s.base.color = color;
  s.base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  s.extents = size;
  return s;
}

// The returned reference points into `slot`, so its contents change at the next call that misses
// on the same slot.
const TextLayout& Text::Cached(const TextSettings& s, const std::string& source, TextLayout& slot, std::string& key) {
  // Everything that moves glyphs, packed as bytes; the colour is applied at mesh time.
  std::string k;
  k.reserve(source.size() + 64);
  // Fields go in one by one because copying the whole struct would include padding bytes, whose
  // values are unspecified and could cause false misses.
  auto put = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
  put(s.font);
  put(s.base.size);
  put(s.base.bold);
  put(s.base.italic);
  put(s.alignment);
  put(s.lineSpacing);
  put(s.richText);
  put(s.horizontalOverflow);
  put(s.verticalOverflow);
  put(s.bestFit);
  put(s.minSize);
  put(s.maxSize);
  put(s.extents.x);
  put(s.extents.y);
  // The variable-length text comes last, after a prefix of fixed size, so two different inputs
  // cannot produce the same key.
  k += source;
  if (k != key) {
    slot = LayoutText(source, s);
    key = std::move(k);
  }
  return slot;
}

const TextLayout& Text::layout() {
  const Rect r = rectTransform()->rect();
  return Cached(Settings(Vector2(r.width, r.height)), text, layout_, layoutKey_);
}

float Text::preferredWidth() {
  TextSettings s = Settings(Vector2(1e6f, 1e6f));
  // Without wrapping, only explicit line breaks end a line, and the width is that of the widest
  // one at the asked font size.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  return Cached(s, text, measureWidth_, widthKey_).width;
}

float Text::preferredHeight() {
  // The height depends on the current rect width, so the width has to be settled before this is
  // asked.
  TextSettings s = Settings(Vector2(rectTransform()->rect().width, 1e6f));
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  return Cached(s, text, measureHeight_, heightKey_).height;
}

std::shared_ptr<Texture2D> Text::mainTexture() const { return Font::atlasTexture(); }

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect, float ppu) {
  const TextLayout& t = Cached(Settings(Vector2(rect.width, rect.height)), text, layout_, layoutKey_);
  Font* f = Font::Find(font);
  if (!f->valid() || ppu <= 0.0f) return;
  // Bake can change the generation. Once it differs from this value, the remaining glyphs are
  // still baked but add no quads.
  const uint32_t generation = Font::atlasGeneration();
  for (const LaidGlyph& g : t.glyphs) {
    if (g.codepoint == U' ' || g.codepoint == U'\n' || g.ref.face < 0) continue;
    const float wanted = g.style.size * ppu;
    const int px = std::clamp(static_cast<int>(std::lround(wanted)), 1, 160);
    const Font::Baked& b = f->Bake(g.ref, px);
    if (b.width == 0 || Font::atlasGeneration() != generation) continue;
    // Dividing by the rounded and clamped px keeps the laid-out size exact: size 100 at ppu 2
    // wants 200, bakes at 160 and is scaled by 0.625.
    const float k = g.style.size / static_cast<float>(px);  // bitmap pixels to local units
    const float x0 = rect.x + g.x + static_cast<float>(b.left) * k;
    // The layout counts down from the top edge while the rect's y grows upwards, hence the
    // subtraction from yMax.
    const float y1 = rect.yMax() - g.baseline + static_cast<float>(b.top) * k;
    const float x1 = x0 + static_cast<float>(b.width) * k, y0 = y1 - static_cast<float>(b.height) * k;
    // A colour set by a tag replaces the component's colour but still fades with its alpha: 0.5 *
    // 0.5 = 0.25.
    const Color c = g.style.colored ? g.style.color.WithAlpha(g.style.color.a * color.a) : color;
    mesh.AddQuad(x0, y0, x1, y1, b.u0, b.v0, b.u1, b.v1, Color32(c), rect);
  }
}

}  // namespace engine
