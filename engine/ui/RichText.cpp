/*
 * Turns UTF-8 text with simple tags into runs of one style each. ParseRichText decodes to code
 * points, collects well-formed tags with ParseTag, pairs them up, then walks the text once more
 * with a stack of styles, cutting a run at each paired tag. Rejected or unpaired tags are not
 * removed, so they come out as ordinary text. EncodeUtf8 is the way back to bytes and shares the
 * replacement character with the decoder.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>
#include <optional>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
  size_t begin, end;  // [begin, end) in code points, the angle brackets included
  TagKind kind;
  bool closing;
  Color color;
  float size = 0;
  bool matched = false;
};

std::optional<Color> ParseColour(std::string v) {
  // One pair of equal quotes is dropped; the length test keeps a lone quote from counting as both
  // ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    Color c;
    if (!Color::FromHex(v, c)) return std::nullopt;
    return c;
  }
  static const std::pair<const char*, Color> names[] = {{"white", Color::white},
                                                        {"black", Color::black},
                                                        {"red", Color::red},
                                                        {"green", Color::green},
                                                        {"blue", Color::blue},
                                                        {"yellow", Color::yellow},
                                                        {"cyan", Color::cyan},
                                                        {"magenta", Color::magenta},
                                                        {"grey", Color::grey},
                                                        {"gray", Color::gray},
                                                        {"orange", Color(1.0f, 0.65f, 0.0f)}};
  for (auto& [n, c] : names)
    if (v == n) return c;
  return std::nullopt;
}

std::optional<Tag> ParseTag(const std::u32string& s, size_t at) {
  const size_t close = s.find(U'>', at + 1);
  // The limit leaves at most 39 characters between the brackets, so a stray '<' cannot claim a
  // distant '>'.
  if (close == std::u32string::npos || close - at > 40) return std::nullopt;
  std::string body;
  for (size_t i = at + 1; i < close; ++i) {
    // A second '<' rejects this one, so of two in a row the later can still start a tag.
    if (s[i] > 0x7E || s[i] == U'<') return std::nullopt;
    body += static_cast<char>(s[i]);
  }
  Tag t{at, close + 1, TagKind::Bold, false, Color::white};
  if (!body.empty() && body[0] == '/') t.closing = true, body = body.substr(1);
  const size_t eq = body.find('=');
  const std::string name = body.substr(0, eq), value = eq == std::string::npos ? "" : body.substr(eq + 1);
  if (name == "b" && eq == std::string::npos) {
    t.kind = TagKind::Bold;
  } else if (name == "i" && eq == std::string::npos) {
    t.kind = TagKind::Italic;
  } else if (name == "color") {
    t.kind = TagKind::Color;
    if (!t.closing) {
      auto c = ParseColour(value);
      if (!c) return std::nullopt;
      t.color = *c;
    } else if (eq != std::string::npos) {
      return std::nullopt;
    }
  } else if (name == "size") {
    t.kind = TagKind::Size;
    if (!t.closing) {
      char* endp = nullptr;
      const float v = std::strtof(value.c_str(), &endp);
      // The end pointer must reach the terminator, so "12px" fails; the negated comparison also
      // turns away NaN.
      if (value.empty() || *endp != '\0' || !(v > 0.0f) || v > 1000.0f) return std::nullopt;
      t.size = v;
    } else if (eq != std::string::npos) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  return t;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Every pass below uses at least one byte and adds one code point, so this is enough room.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0, min = 0;
    if (c < 0x80)
      len = 1, cp = c;
    else if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07, min = 0x10000;
    // A stray continuation byte matches no lead pattern and leaves len at 0; a sequence cut off by
    // the end of input also lands here.
    if (len == 0 || i + len > s.size()) {
      out += kReplacement;
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The min test refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach. Surrogates are not characters either.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += kReplacement;
      ++i;  // resynchronise on the next byte
      continue;
    }
    out += cp;
    i += len;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    // Replaced before the length is chosen, so it goes out as the three bytes EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::vector<TextRun> ParseRichText(std::string_view utf8, const TextStyle& base, bool rich) {
  const std::u32string s = DecodeUtf8(utf8);
  std::vector<TextRun> runs;
  if (!rich) {
    if (!s.empty()) runs.push_back({s, base});
    return runs;
  }
  std::vector<Tag> tags;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == U'<')
      if (auto t = ParseTag(s, i)) {
        tags.push_back(*t);
        // The loop's own ++i then lands just past the tag.
        i = t->end - 1;
      }
  // Pair closing tags with the innermost open tag; anything unpaired stays text.
  std::vector<size_t> open;
  // If b and then i are opened and b is closed first, that closing tag finds i innermost and stays
  // text; the i pair still matches, and b is left open and unpaired.
  for (size_t k = 0; k < tags.size(); ++k) {
    if (!tags[k].closing) {
      open.push_back(k);
    } else if (!open.empty() && tags[open.back()].kind == tags[k].kind) {
      tags[open.back()].matched = tags[k].matched = true;
      open.pop_back();
    }
  }
  std::vector<TextStyle> stack{base};
  TextRun current{{}, base};
  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
    current.style = stack.back();
  };
  size_t next = 0;
  for (size_t i = 0; i < s.size();) {
    while (next < tags.size() && !tags[next].matched) ++next;
    if (next < tags.size() && tags[next].begin == i) {
      const Tag& t = tags[next++];
      // Text gathered so far must leave with the old style before the stack changes.
      flush();
      if (t.closing) {
        // Only paired tags get here and they nest properly, so base is never popped.
        stack.pop_back();
      } else {
        // Starting from a copy of the enclosing style lets nested tags add up.
        TextStyle st = stack.back();
        if (t.kind == TagKind::Bold) st.bold = true;
        if (t.kind == TagKind::Italic) st.italic = true;
        if (t.kind == TagKind::Color) st.color = t.color, st.colored = true;
        if (t.kind == TagKind::Size) st.size = t.size;
        stack.push_back(st);
      }
      current.style = stack.back();
      i = t.end;
      continue;
    }
    current.text += s[i++];
  }
  flush();
  return runs;
}

}  // namespace engine
