/*
 * Follows text from its raw bytes to laid-out lines: UTF-8 decoding, rich text tags turned into
 * styled runs, glyph lookup, then wrapping, alignment and fitting. The layout tests start from
 * Settings, change a field or two and call LayoutText again, so each check differs from the last
 * by little. They measure real fonts, so most widths are checked as ranges or ratios rather than
 * exact values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Closes each run with a bar, so run boundaries show up in a plain string comparison.
std::string Join(const std::vector<TextRun>& runs) {
  std::string s;
  for (auto& r : runs) s += EncodeUtf8(r.text) + "|";
  return s;
}

TEST(RichText, TagsNestAndBadOrUnclosedTagsStayText) {
  const TextStyle base{20, Color::white, false, false};
  struct Case {
    const char* in;
    const char* runs;  // run texts separated by |
  } cases[] = {
      {"plain", "plain|"},
      {"a<b>bold</b>c", "a|bold|c|"},
      {"<b>x<i>y</i></b>", "x|y|"},
      {"<color=#FF0000>red</color> and <size=30>big</size>", "red| and |big|"},
      {"<b>never closed", "<b>never closed|"},
      {"stray </b> close", "stray </b> close|"},
      {"<b><i>crossed</b></i>", "<b>|crossed</b>|"},  // </b> does not match the inner <i>
      {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>|"},
      {"<color=#12345>short</color>", "<color=#12345>short</color>|"},
      {"<size=-3>neg</size>", "<size=-3>neg</size>|"},
      {"<u>unknown</u>", "<u>unknown</u>|"},
      {"1 < 2 > 0", "1 < 2 > 0|"},
  };
  // A tag takes effect only when its value parses and a matching close follows; otherwise its
  // characters stay in the text. In the crossed case the inner pair still works, so its run holds
  // the unmatched </b> as text and the outer <b> is left as a run before it.
  for (const auto& c : cases) EXPECT_EQ(Join(ParseRichText(c.in, base, true)), c.runs) << c.in;

  // The eight-digit colour ends in an alpha of 80 hex, which is 128 / 255 or about 0.5. The last
  // two runs come after </b>, so the final one also shows that bold has ended.
  auto runs = ParseRichText("<b>x<i>y</i></b><color=#00FF0080>z</color><size=8>w</size>", base, true);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].style.bold && !runs[0].style.italic);
  EXPECT_TRUE(runs[1].style.bold && runs[1].style.italic);
  EXPECT_TRUE(runs[2].style.colored);
  EXPECT_NEAR(runs[2].style.color.g, 1.0f, 1e-6f);
  EXPECT_NEAR(runs[2].style.color.a, 128 / 255.0f, 1e-3f);
  EXPECT_FALSE(runs[3].style.bold);
  EXPECT_FLOAT_EQ(runs[3].style.size, 8);
  EXPECT_EQ(Join(ParseRichText("<b>x</b>", base, false)), "<b>x</b>|") << "rich text off shows tags";
}

TEST(RichText, InvalidUtf8BecomesReplacementCharacters) {
  // Each byte that cannot be decoded gives one U+FFFD, so the cut-off sequence after b and the
  // overlong one after c give two each. The literal is split because b and c are hex digits and
  // would otherwise be read as part of the escape before them.
  const std::u32string s =
      DecodeUtf8(std::string("a\xFF"
                             "b\xE4\xBD"
                             "c\xC0\x80"
                             "\xE4\xBD\xA0",
                             11));
  EXPECT_EQ(s, std::u32string(U"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\u4F60"));
  EXPECT_EQ(EncodeUtf8(U"\u4F60\u597D"), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextSettings Settings(float w, float h, float size = 20) {
    TextSettings s;
    s.font = Font::Find("DejaVu Sans");
    s.base.size = size;
    s.extents = Vector2(w, h);
    return s;
  }
  static std::vector<std::string> Lines(const TextLayout& t) {
    std::vector<std::string> out;
    // A line refers to its glyphs by first index and count. Trailing spaces and newlines belong to
    // the line they end, so they are trimmed to let tests compare only the visible words.
    for (const TextLine& l : t.lines) {
      std::u32string s;
      for (int k = l.first; k < l.first + l.count; ++k) s += t.glyphs[k].codepoint;
      while (!s.empty() && (s.back() == U' ' || s.back() == U'\n')) s.pop_back();
      out.push_back(EncodeUtf8(s));
    }
    return out;
  }
};

TEST_F(TextLayoutTest, RealFontMetricsScaleWithSize) {
  TextSettings s = Settings(1000, 1000);
  ASSERT_TRUE(s.font->valid()) << "DejaVu Sans (fonts-dejavu-core) is needed";
  const float w20 = LayoutText("Tagalong", s).width;
  s.base.size = 40;
  // Doubling the size must double the width, so advances cannot be rounded to whole pixels at each
  // size.
  EXPECT_NEAR(LayoutText("Tagalong", s).width, 2 * w20, 0.01f);
  EXPECT_GT(w20, 60);
  EXPECT_LT(w20, 120);
  s.base.bold = true;
  EXPECT_GT(LayoutText("Tagalong", s).width, 2 * w20) << "bold face is wider";
}

TEST_F(TextLayoutTest, EveryScriptOfTheGamesLanguagesHasARealGlyph) {
  // A glyph the fonts lack draws as the replacement box: Korean did, for every word of it.
  Font* font = Font::Find("DejaVu Sans");
  const Font::GlyphRef box = font->Resolve(0xFFFD, 0);
  const struct {
    const char* language;
    char32_t sample;
  } cases[] = {{"EN", U'A'},  {"RU", U'Ж'},  {"FR", U'é'},  {"ZH", U'人'}, {"TW", U'戰'},
               {"JP", U'あ'}, {"JP", U'ア'}, {"KO", U'한'}, {"KO", U'글'}};
  for (const auto& c : cases) {
    const Font::GlyphRef g = font->Resolve(c.sample, 0);
    EXPECT_GE(g.face, 0) << c.language;
    // Glyph numbers only have meaning within one face, so both parts must match before two lookups
    // count as the same picture.
    EXPECT_FALSE(g.face == box.face && g.glyph == box.glyph) << c.language << " draws as the replacement box";
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndChineseAnywhere) {
  TextSettings s = Settings(120, 1000);
  const float space = LayoutText("one two", Settings(1000, 100)).width;
  ASSERT_LT(space, 120) << "fits on one line";
  EXPECT_EQ(Lines(LayoutText("one two three four", s)), (std::vector<std::string>{"one two", "three four"}));
  // The final newline opens a third line with nothing on it.
  EXPECT_EQ(Lines(LayoutText("a\nb\n", s)), (std::vector<std::string>{"a", "b", ""}));
  const TextLayout longWord = LayoutText("abcdefghijklmnopqrstuvwxyz", s);
  EXPECT_GT(longWord.lines.size(), 1u);
  // A word too long for any line is broken inside, and the pieces must still respect the width.
  // The extra 0.01 allows for float rounding.
  for (auto& l : longWord.lines) EXPECT_LE(l.width, 120.01f);
  s.extents.x = 45;  // about two Chinese characters at 20
  const TextLayout hello = LayoutText("你好，世界", s);
  // Five characters without a space cannot fit in a width of about two, so the breaks have to fall
  // between characters.
  EXPECT_GE(hello.lines.size(), 2u);
  for (auto& g : hello.glyphs)
    EXPECT_GE(g.ref.face, 0) << "the CJK fallback draws " << static_cast<uint32_t>(g.codepoint);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("one two three four", s).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentTruncationAndBestFit) {
  TextSettings s = Settings(200, 100);
  s.alignment = TextAnchor::MiddleRight;
  const TextLayout t = LayoutText("hi", s);
  ASSERT_EQ(t.lines.size(), 1u);
  // Right alignment puts the line's right edge on the box's edge at 200, and middle alignment puts
  // its centre at half of 100.
  EXPECT_NEAR(t.lines[0].x + t.lines[0].width, 200, 0.01f);
  EXPECT_NEAR(t.lines[0].top + t.lines[0].height / 2, 50, 0.01f);

  s = Settings(200, 50);
  const TextLayout cut = LayoutText("1\n2\n3\n4", s);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.lines.size(), 2u) << "lines of 23.3 units: two fit in 50";
  // The same four lines need about 93 units. With overflow allowed they are all kept although the
  // box is 50 high.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("1\n2\n3\n4", s).lines.size(), 4u);

  s = Settings(300, 60, 30);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 80;
  const TextLayout fit = LayoutText("a fairly long sentence that has to shrink to fit", s);
  EXPECT_LT(fit.fontSize, 30);
  EXPECT_GE(fit.fontSize, 10);
  EXPECT_LE(fit.height, 60.01f);
  EXPECT_FALSE(fit.truncated);
  // One size up must no longer fit, which shows the search did not stop early. Best fit is turned
  // off to hold that size, and overflow is allowed so that the height covers every line instead of
  // being cut at the box.
  TextSettings bigger = s;
  bigger.base.size = fit.fontSize + 1;
  bigger.bestFit = false;
  bigger.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_GT(LayoutText("a fairly long sentence that has to shrink to fit", bigger).height, 60)
      << "the largest size that fits";
  // The base size of 30 is no upper bound under best fit; maxSize is.
  const TextLayout grow = LayoutText("Go", s);
  EXPECT_GT(grow.fontSize, 30) << "short texts grow up to the max";
}

TEST_F(TextLayoutTest, EmptyTextAndMissingFontAreSafe) {
  const TextLayout empty = LayoutText("", Settings(100, 100));
  EXPECT_TRUE(empty.glyphs.empty());
  // Empty text still has one line, which gives the caret a place to stand.
  ASSERT_EQ(empty.lines.size(), 1u);
  int line = -1;
  EXPECT_EQ(empty.CaretPosition(0, line).x, 0);
  Log::ResetForTests();
  const int before = Log::Count(LogLevel::Warning);
  Font* odd = Font::Find("No Such Family 42");
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1) << "one line for the missing family";
  TextSettings s = Settings(100, 100);
  s.font = odd;
  // A missing family still yields a font that can be laid out, so callers need not treat it as a
  // special case.
  EXPECT_NO_FATAL_FAILURE(LayoutText("still drawn with a substitute", s));
}

}  // namespace
}  // namespace engine
