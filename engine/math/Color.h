/*
 * Defines a float colour for arithmetic and a packed byte colour for storage, which convert into
 * each other implicitly. Going to Color32 clamps and rounds, so values outside 0..1 and fine steps
 * are lost on the way. The order of definitions matters: the constructor from Color32 and the
 * palette come after both structs because they need complete types.
 */
#pragma once
// Color: linear floats r, g, b, a in 0..1 (values outside are allowed, e.g. for HDR math).
// Color32: 8-bit per channel, converted with round(clamp01(c) * 255).
// Equality (== / !=) is approximate: squared distance (as a Vector4) below 1e-10.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

// Needed early so that Color can declare a constructor taking it.
struct Color32;

// A default Color is fully transparent black, whereas the constructor with three channels gives an
// opaque one.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const Color32& c);  // defined below, after Color32
  constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return Vector4(r, g, b, a); }

  // Indices 0, 1 and 2 are r, g and b; any other index yields alpha and is not reported.
  constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  // Same colour, other alpha.
  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  // The weights add up to 1, so a grey keeps its value; alpha plays no part.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is ignored. A result above 1 shows that the colour would be clipped by a conversion to
  // bytes.
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  // The standard palette (note yellow is (1, 0.92, 0.016), gray is 0.5).
  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  // Blends alpha too, and extrapolates when t is outside 0..1: from 0 to 1 with t = 1.5 gives 1.5.
  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t);
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Parses "#RRGGBB" or "#RRGGBBAA" (also the short forms "#RGB" and "#RGBA"), hex digits in
  // either case. Alpha defaults to 1. Returns false (and leaves out unchanged) otherwise.
  static bool FromHex(std::string_view hex, Color& out);
  // "#RRGGBBAA" (or "#RRGGBB" without alpha), upper case, channels via Color32.
  std::string ToHex(bool includeAlpha = true) const;

  // Hue, saturation, value all 0..1.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  // The hue wraps, so 1.25 acts like 0.25. With s at or below 0 the hue is ignored and the result
  // is a grey of value v. Alpha is 1.
  static Color HSVToRGB(float h, float s, float v);

  std::string ToString() const;
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Implicit and lossy: an HDR value of 2.0 becomes 255, the same as 1.0.
  Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  // 0xRRGGBBAA.
  constexpr std::uint32_t ToRGBA() const {
    // Bytes 0x12, 0x34, 0x56, 0x78 give 0x12345678. The channels are widened to unsigned before
    // shifting, since a plain byte would promote to int and the top one could reach the sign bit.
    return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
  }
  static constexpr Color32 FromRGBA(std::uint32_t v) {
    // The inverse of ToRGBA: each cast keeps the low 8 bits of the shifted value.
    return Color32(std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
  }
  static Color32 Lerp(const Color32& x, const Color32& y, float t);
  // Clamping comes first so that the rounded result fits a byte: 0.2 becomes 51, and -1 becomes 0.
  static std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f)); }
};

// Exact, unlike the comparison of two Color values.
constexpr bool operator==(const Color32& x, const Color32& y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

// Dividing by 255 rather than 256 makes 255 map to exactly 1.0; 51 gives 0.2.
constexpr Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

// The class can only declare these as const because Color is incomplete inside itself; inline
// constexpr here allows the definitions to live in a header.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// These are the byte values 255, 235 and 4 divided by 255.
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// Component-wise.
constexpr Color operator+(const Color& x, const Color& y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
// Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
constexpr Color operator-(const Color& x, const Color& y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
constexpr Color operator*(const Color& x, const Color& y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
// Scaling also affects alpha; use WithAlpha afterwards to keep the old one.
constexpr Color operator*(const Color& x, float s) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
constexpr Color operator*(float s, const Color& x) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
constexpr Color operator/(const Color& x, float s) { return Color(x.r / s, x.g / s, x.b / s, x.a / s); }
// A difference of 1e-6 in one channel squares to 1e-12 and counts as equal; 1e-4 squares to 1e-8
// and does not. Such equality is not transitive, so it does not suit hashing or sorted keys.
constexpr bool operator==(const Color& x, const Color& y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
