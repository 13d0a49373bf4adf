#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// How a stretch of text looks.
struct TextStyle {
  float size = 14.0f;
  Color color = Color::white;
  bool bold = false;
  bool italic = false;
  bool colored = false;  // set by a colour tag (otherwise the text's own colour applies)
};

/// A stretch of characters with one style.
struct TextRun {
  std::u32string text;
  TextStyle style;
};

/// UTF-8 to code points; every malformed sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
/// Code points to UTF-8 (invalid code points become U+FFFD).
std::string EncodeUtf8(std::u32string_view text);

/// Splits text into styled runs. With `rich`, the tags <b>, <i>, <color=#RRGGBB[AA]> (or a
/// colour name) and <size=N> apply until their closing tag and nest; a tag that is never
/// closed, a closing tag that does not match the innermost open one, and a tag with a bad
/// value are shown as they are written.
std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyle& base, bool rich);

}  // namespace engine
