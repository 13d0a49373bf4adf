/*
 * Converts text into positioned glyphs and lines, and maps between character indices and points
 * for a caret. LayoutText expands the text into measured items, Lay breaks them into lines from
 * the top left, and AlignAndTruncate drops lines that do not fit and shifts the rest into place.
 * Best fit repeats the first two steps at trial sizes before the final pass. Each item yields one
 * glyph in the same order, so glyph indices match item indices until truncation cuts the tail.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// These scripts are written without spaces between words, so a line may end before or after any
// such character.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

struct Item {
  char32_t cp;
  TextStyle style;
  Font::GlyphRef ref;
  float advance;
};

std::vector<Item> Items(std::string_view text, const TextSettings& s, float scale) {
  std::vector<Item> items;
  TextStyle base = s.base;
  const float asked = base.size;
  for (const TextRun& run : ParseRichText(text, base, s.richText)) {
    TextStyle st = run.style;
    // Scaling each run keeps tag sizes in proportion: at scale 0.5, a base of 20 and a run of 40
    // become 10 and 20.
    st.size = run.style.size * scale;
    (void)asked;
    const int style = Font::StyleIndex(st.bold, st.italic);
    for (char32_t cp : run.text) {
      Item it{cp, st, {}, 0.0f};
      // A line break keeps a zero advance and no glyph, but stays in the list so that character
      // indices still count it.
      if (cp == U'\n') {
        items.push_back(it);
        continue;
      }
      if (cp == U'\t') cp = U' ';
      if (s.font) {
        it.ref = s.font->Resolve(cp, style);
        it.advance = s.font->Advance(it.ref, st.size);
      }
      items.push_back(it);
    }
  }
  return items;
}

TextLayout Lay(const std::vector<Item>& items, const TextSettings& s, float baseSize) {
  TextLayout out;
  out.fontSize = baseSize;
  // An infinite limit makes the wrap test below fail for every finite advance, leaving only
  // explicit breaks.
  const float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(s.extents.x, 0.0f) : INFINITY;
  Font* font = s.font;
  auto lineHeight = [&](float size) { return font ? font->LineHeight(size) : size * 1.2f; };
  auto ascent = [&](float size) { return font ? font->Ascent(size) : size * 0.8f; };

  // Break into lines: [first, end) ranges of items.
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t start = 0;
  // The test is <= so that empty text still passes through once and gets one empty line, which
  // gives a caret somewhere to stand.
  while (start <= items.size()) {
    float x = 0;
    size_t i = start, lastBreak = start;  // break before item lastBreak (after a space or CJK)
    bool forced = false;
    for (; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.cp == U'\n') {
        forced = true;
        break;
      }
      const bool space = it.cp == U' ';
      // Spaces may hang past the edge and never start a wrap. Requiring i > start puts at least
      // one item on each line, so the loop advances even when one character is wider than the
      // rect.
      if (!space && x + it.advance > maxWidth + 0.01f && i > start) {
        // Goes back to the last allowed break, or splits the word here if there is none. With
        // advances of 10 and a limit of 50, "abc defg" overflows at "e" and returns to index 4,
        // giving "abc " and "defg".
        if (lastBreak > start) i = lastBreak;
        break;
      }
      x += it.advance;
      if (space)
        lastBreak = i + 1;
      else if (BreaksAnywhere(it.cp))
        lastBreak = i + 1;
      // Looks one item ahead to allow a break between a Latin word and a following character that
      // breaks anywhere.
      if (i + 1 < items.size() && BreaksAnywhere(items[i + 1].cp)) lastBreak = std::max(lastBreak, i + 1);
    }
    if (forced) {
      ranges.push_back({start, i + 1});  // the break belongs to the line it ends
      start = i + 1;
      if (start == items.size()) {
        ranges.push_back({start, start});  // an empty last line after a final break
        break;
      }
      continue;
    }
    ranges.push_back({start, i});
    if (i >= items.size()) break;
    start = i;
  }

  float top = 0;
  for (size_t l = 0; l < ranges.size(); ++l) {
    auto [a, b] = ranges[l];
    float lh = 0, asc = 0, width = 0, x = 0;
    for (size_t k = a; k < b; ++k)
      lh = std::max(lh, lineHeight(items[k].style.size)), asc = std::max(asc, ascent(items[k].style.size));
    // An empty range has no items to measure, so it takes the base size and still occupies a full
    // line.
    if (a == b || lh == 0) lh = lineHeight(baseSize), asc = ascent(baseSize);
    TextLine line;
    line.top = top;
    line.height = lh;
    // Extra spacing is split above and below the text: a height of 20 at spacing 1.5 adds 10, so
    // the baseline moves down by 5 and the next line starts 30 lower.
    line.baseline = top + asc + (lh * s.lineSpacing - lh) * 0.5f;
    line.first = static_cast<int>(out.glyphs.size());
    for (size_t k = a; k < b; ++k) {
      LaidGlyph g;
      g.codepoint = items[k].cp;
      g.ref = items[k].ref;
      g.style = items[k].style;
      g.x = x;
      g.advance = items[k].cp == U'\n' ? 0.0f : items[k].advance;
      g.line = static_cast<int>(l);
      x += g.advance;
      if (items[k].cp != U' ' && items[k].cp != U'\n') width = x;  // trailing spaces do not count
      out.glyphs.push_back(g);
    }
    line.count = static_cast<int>(out.glyphs.size()) - line.first;
    line.width = width;
    out.lines.push_back(line);
    out.width = std::max(out.width, width);
    top += lh * s.lineSpacing;
  }
  // Spacing below 1 tightens the gaps between lines but does not shrink the last one: three lines
  // of 20 at 0.8 measure 32 + 20 = 52.
  if (!out.lines.empty()) out.height = out.lines.back().top + out.lines.back().height * std::max(s.lineSpacing, 1.0f);
  return out;
}

// Must run once per layout, since it adds offsets to the positions from Lay. The width and height
// stay those of the untruncated block.
void AlignAndTruncate(TextLayout& t, const TextSettings& s) {
  const float w = s.extents.x, h = s.extents.y;
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Only whole lines are kept. With lines of 20 and a rect height of 50, the third would end at
    // 60 and is dropped; if the first does not fit, nothing is left.
    size_t keep = 0;
    while (keep < t.lines.size() && t.lines[keep].top + t.lines[keep].height <= h + 0.01f) ++keep;
    if (keep < t.lines.size()) {
      t.truncated = true;
      const int firstDropped = t.lines[keep].first;
      t.lines.resize(keep);
      t.glyphs.resize(static_cast<size_t>(firstDropped));
    }
  }
  float blockHeight = 0;
  if (!t.lines.empty()) blockHeight = t.lines.back().top + t.lines.back().height * std::max(s.lineSpacing, 1.0f);
  // Uses the height of the kept lines: 40 in a rect of 50, aligned to the middle, moves down by 5.
  // A block taller than the rect gives a negative shift for middle and lower alignment.
  const float dy = (h - blockHeight) * AnchorYFromTop(s.alignment);
  for (TextLine& line : t.lines) {
    line.x = (w - line.width) * AnchorX(s.alignment);
    line.top += dy;
    line.baseline += dy;
    for (int k = line.first; k < line.first + line.count; ++k) {
      t.glyphs[k].x += line.x;
      t.glyphs[k].baseline = line.baseline;
    }
  }
}

// Expects a layout straight from Lay. Under Wrap, the width fails only when a single character is
// wider than the rect, because longer words are split.
bool Fits(const TextLayout& t, const TextSettings& s) {
  return t.height <= s.extents.y + 0.01f && t.width <= s.extents.x + 0.01f;
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s) {
  // The floor of 1 keeps the divisions by `asked` below from dividing by zero.
  const float asked = std::max(s.base.size, 1.0f);
  float size = asked;
  TextLayout result;
  if (s.bestFit && s.maxSize >= 1) {
    // The largest whole size in [min, max] whose block fits the rect; rich-text sizes scale along.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(s.minSize, s.maxSize), best = lo;
    // Binary search, relying on smaller sizes fitting whenever a larger one does. From 10..40 it
    // tries 25, then 33 if that fits or 17 if not. If nothing fits, `best` stays at the minimum
    // and truncation handles the excess. The result may be larger than the asked size.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const TextLayout t = Lay(Items(text, s, static_cast<float>(mid) / asked), s, static_cast<float>(mid));
      if (Fits(t, s))
        best = mid, lo = mid + 1;
      else
        hi = mid - 1;
    }
    size = static_cast<float>(best);
  }
  result = Lay(Items(text, s, size / asked), s, size);
  AlignAndTruncate(result, s);
  return result;
}

Vector2 TextLayout::CaretPosition(int index, int& line) const {
  line = 0;
  if (lines.empty()) return Vector2::zero;
  if (index < static_cast<int>(glyphs.size()) && index >= 0) {
    line = glyphs[index].line;
    return Vector2(glyphs[index].x, lines[line].top);
  }
  if (glyphs.empty()) return Vector2(lines[0].x, lines[0].top);
  const LaidGlyph& last = glyphs.back();
  // A caret after a final line break belongs on the empty line below, unless truncation removed
  // that line.
  if (last.codepoint == U'\n' && last.line + 1 < static_cast<int>(lines.size())) {
    line = last.line + 1;
    return Vector2(lines[line].x, lines[line].top);
  }
  line = last.line;
  return Vector2(last.x + last.advance, lines[line].top);
}

int TextLayout::IndexAt(Vector2 p) const {
  if (lines.empty()) return 0;
  size_t l = 0;
  while (l + 1 < lines.size() && p.y > lines[l + 1].top) ++l;
  const TextLine& line = lines[l];
  int best = line.first;
  for (int k = line.first; k < line.first + line.count; ++k) {
    const LaidGlyph& g = glyphs[k];
    // Stopping at the break keeps a point far to the right on this line, with the caret before the
    // break.
    if (g.codepoint == U'\n') break;
    // The middle of a character decides the side: for one 10 wide at x = 20, a point at 26 lands
    // after it and one at 24 before it.
    if (p.x > g.x + g.advance * 0.5f) best = k + 1;
  }
  return best;
}

}  // namespace engine
