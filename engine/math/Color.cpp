/*
 * Converts colours to and from hex text and HSV, blends byte colours and prints both types. Hex
 * goes through Color32 in both directions, so it carries 8 bits per channel.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

namespace engine {
namespace {

// Returns -1 for a character that is not a hex digit, which FromHex takes as failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#') return false;
  hex.remove_prefix(1);
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8];
  for (std::size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha starts at 255 so that the forms without it come out opaque. out is assigned only after
  // all digits have passed.
  std::uint8_t ch[4] = {0, 0, 0, 255};
  if (n <= 4) {
    // Times 17 doubles the digit: F gives 255 and 8 gives 136, the same as 88.
    for (std::size_t i = 0; i < n; ++i) ch[i] = static_cast<std::uint8_t>(digits[i] * 17);
  } else {
    for (std::size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
  }
  out = Color(Color32(ch[0], ch[1], ch[2], ch[3]));
  return true;
}

std::string Color::ToHex(bool includeAlpha) const {
  Color32 c(*this);
  char buf[16];
  if (includeAlpha)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  float mx = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  float mn = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  float d = mx - mn;
  v = mx;
  // Black has no saturation; the test avoids dividing by zero.
  s = mx > 0.0f ? d / mx : 0.0f;
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  // The largest channel picks the section of the colour wheel and the other two the place in it.
  // For (1, 0, 0.5), hh is -0.5, and Repeat wraps -0.083 to about 0.917.
  float hh;
  if (mx == rgb.r)
    hh = (rgb.g - rgb.b) / d;
  else if (mx == rgb.g)
    hh = 2.0f + (rgb.b - rgb.r) / d;
  else
    hh = 4.0f + (rgb.r - rgb.g) / d;
  h = Mathf::Repeat(hh / 6.0f, 1.0f);
  // Rounding could yield exactly 1, which is the same hue as 0.
  if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return Color(v, v, v, 1.0f);
  // Hue 0.5 with s = v = 1 gives hh = 3, i = 3, f = 0, so p = 0, q = 1 and the result is cyan (0,
  // 1, 1).
  float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
  int i = Mathf::FloorToInt(hh);
  float f = hh - static_cast<float>(i);
  float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  // The modulo maps a section of 6, should rounding produce it, back to 0.
  switch (i % 6) {
    case 0: return Color(v, t, p, 1.0f);
    case 1: return Color(q, v, p, 1.0f);
    case 2: return Color(p, v, t, 1.0f);
    case 3: return Color(p, q, v, 1.0f);
    case 4: return Color(t, p, v, 1.0f);
    default: return Color(v, p, q, 1.0f);
  }
}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
  // Without the clamp a result could leave 0..255, where the cast to a byte is undefined.
  t = Mathf::Clamp01(t);
  auto l = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
  };
  return Color32(l(x.r, y.r), l(x.g, y.g), l(x.b, y.b), l(x.a, y.a));
}

std::string Color::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return buf;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  char buf[128];
  // Nine significant digits are enough to recover a float exactly; ToString rounds to three
  // decimals for reading.
  std::snprintf(buf, sizeof buf, "RGBA(%.9g, %.9g, %.9g, %.9g)", c.r, c.g, c.b, c.a);
  return os << buf;
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "RGBA(%u, %u, %u, %u)", unsigned(c.r), unsigned(c.g), unsigned(c.b), unsigned(c.a));
  return os << buf;
}

}  // namespace engine
