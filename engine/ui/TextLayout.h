#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
NLOHMANN_JSON_SERIALIZE_ENUM(HorizontalWrapMode,
                             {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}})
NLOHMANN_JSON_SERIALIZE_ENUM(VerticalWrapMode,
                             {{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}})

/// Everything that decides where the glyphs of a text go.
struct TextSettings {
  Font* font = nullptr;
  TextStyle base;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  Vector2 extents;  // the rect's size, canvas units
};

/// One placed character. `x` runs from the rect's left edge and `baseline` down from its top
/// edge, in canvas units. Line breaks are characters too (zero width), so index i is the i-th
/// character of the shown text.
struct LaidGlyph {
  char32_t codepoint = 0;
  Font::GlyphRef ref;
  TextStyle style;
  float x = 0, baseline = 0, advance = 0;
  int line = 0;
};

struct TextLine {
  float top = 0, baseline = 0, height = 0, width = 0, x = 0;  // x: the aligned left edge
  int first = 0, count = 0;
};

/// The laid-out text: glyphs (those of truncated lines dropped), lines, and the size of the
/// whole block before truncation.
struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0, height = 0;
  float fontSize = 0;  // the base size used (differs from the asked one under best fit)
  bool truncated = false;

  /// Where a caret before character `index` stands: x from the left, the line it is on.
  Vector2 CaretPosition(int index, int& line) const;
  /// The character index nearest to a point (x from the left, y down from the top).
  int IndexAt(Vector2 fromTopLeft) const;
};

/// Lays out `text` (UTF-8, with rich-text tags when settings say so): words wrap at spaces,
/// Chinese and Japanese characters wrap anywhere, a word wider than the rect breaks where it
/// must, "\n" always breaks. Never fails: bad UTF-8 shows U+FFFD, a missing font lays out nothing.
TextLayout LayoutText(std::string_view text, const TextSettings& settings);

}  // namespace engine
