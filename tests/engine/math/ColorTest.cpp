/*
 * Pins down colour arithmetic and the conversions between float colours, byte colours, hex text
 * and HSV. Float channels may leave the range 0 to 1 during arithmetic and are clamped only on the
 * way to bytes. Byte values also serve as the yardstick for the hex tests, because they avoid
 * comparing fractions such as 128/255.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace engine {
namespace {

TEST(Color, Statics) {
  EXPECT_EQ(Color::white, Color(1, 1, 1, 1));
  EXPECT_EQ(Color::black, Color(0, 0, 0, 1));
  EXPECT_EQ(Color::red, Color(1, 0, 0, 1));
  EXPECT_EQ(Color::green, Color(0, 1, 0, 1));
  EXPECT_EQ(Color::blue, Color(0, 0, 1, 1));
  EXPECT_EQ(Color::cyan, Color(0, 1, 1, 1));
  EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
  EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::grey, Color::gray);
  EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
  // This yellow is not pure (1, 1, 0): the values are 235/255 for green and 4/255 for blue.
  EXPECT_EQ(Color::yellow, Color(1, 0.921568632f, 0.0156862754f, 1));
  // The constructor with three arguments makes an opaque colour.
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(Color, OperatorsAndLerp) {
  Color a(0.2f, 0.4f, 0.6f, 0.8f), b(0.5f, 0.5f, 0.5f, 0.5f);
  // Sums are not clamped: 0.6 + 0.5 stays 1.1, and the subtraction below may go negative.
  EXPECT_EQ(a + b, Color(0.7f, 0.9f, 1.1f, 1.3f));
  EXPECT_EQ(a - b, Color(-0.3f, -0.1f, 0.1f, 0.3f));
  EXPECT_EQ(a * b, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(a * 2.0f, Color(0.4f, 0.8f, 1.2f, 1.6f));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  // Lerp limits t to 1, so it stops at white, whereas LerpUnclamped continues to 2. Alpha stays 1
  // there because both ends have alpha 1.
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
  EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 2.0f), Color(2, 2, 2, 1));
  EXPECT_EQ(Color::red.WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
  EXPECT_EQ(a[2], 0.6f);
}

TEST(Color, Color32Conversions) {
  Color32 c = Color(1.0f, 0.5f, 0.0f, 2.0f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));  // round(127.5) = 128, alpha clamped
  // Bytes are divided by 255: 51/255 = 0.2 and 102/255 = 0.4.
  Color back = Color32(255, 51, 0, 102);
  EXPECT_EQ(back, Color(1.0f, 0.2f, 0.0f, 0.4f));
  // Red sits in the highest byte of the packed integer and alpha in the lowest.
  EXPECT_EQ(Color32::FromRGBA(0x11223344u), Color32(0x11, 0x22, 0x33, 0x44));
  EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44).ToRGBA(), 0x11223344u);
  // Byte interpolation truncates: 255 * 0.5 = 127.5 becomes 127, unlike the conversion from float
  // above, which rounds to 128.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
}

TEST(Color, FromHexValid) {
  Color c;
  ASSERT_TRUE(Color::FromHex("#FF8000", c));
  EXPECT_EQ(Color32(c), Color32(255, 128, 0, 255));
  EXPECT_EQ(c.a, 1.0f);
  // Hex digits may be in either case, and a fourth pair gives alpha: 80 is 128.
  ASSERT_TRUE(Color::FromHex("#ff800080", c));
  EXPECT_EQ(Color32(c), Color32(255, 128, 0, 128));
  ASSERT_TRUE(Color::FromHex("#000000", c));
  EXPECT_EQ(c, Color::black);
  ASSERT_TRUE(Color::FromHex("#FFFFFF00", c));
  EXPECT_EQ(c, Color(1, 1, 1, 0));
  ASSERT_TRUE(Color::FromHex("#3aB4c2", c));
  EXPECT_EQ(Color32(c), Color32(0x3a, 0xb4, 0xc2, 255));
  // In the short form each digit is doubled, so 8 becomes 88, which is 136. The same applies to a
  // fourth digit for alpha.
  ASSERT_TRUE(Color::FromHex("#F80", c));
  EXPECT_EQ(Color32(c), Color32(255, 136, 0, 255));
  ASSERT_TRUE(Color::FromHex("#F808", c));
  EXPECT_EQ(Color32(c), Color32(255, 136, 0, 136));
}

TEST(Color, FromHexInvalid) {
  // An unusual starting value reveals any write to the output; a failed parse must leave the
  // caller's colour as it was.
  const Color sentinel(0.1f, 0.2f, 0.3f, 0.4f);
  for (const char* s : {"", "#", "FF8000", "#FF800", "#FF80000", "#FF8000000", "#GG8000", "#FF 800", "##FF8000",
                        "#FF8000 ", " #FF8000", "red", "#-F8000"}) {
    Color c = sentinel;
    EXPECT_FALSE(Color::FromHex(s, c)) << '"' << s << '"';
    EXPECT_EQ(c, sentinel) << s;
  }
}

TEST(Color, ToHexRoundTrip) {
  EXPECT_EQ(Color::red.ToHex(), "#FF0000FF");
  EXPECT_EQ(Color::red.ToHex(false), "#FF0000");
  // Channels are rounded to bytes: 0.5 * 255 = 127.5 becomes 128, written as 80.
  EXPECT_EQ(Color(0, 0.5f, 1, 0).ToHex(), "#0080FF00");
  Color c;
  ASSERT_TRUE(Color::FromHex("#12345678", c));
  EXPECT_EQ(c.ToHex(), "#12345678");
}

TEST(Color, Hsv) {
  float h, s, v;
  Color::RGBToHSV(Color::red, h, s, v);
  EXPECT_NEAR(h, 0.0f, 1e-6f);
  EXPECT_NEAR(s, 1.0f, 1e-6f);
  EXPECT_NEAR(v, 1.0f, 1e-6f);
  Color::RGBToHSV(Color::blue, h, s, v);
  // Hue is a fraction of a full turn, so blue at 240 degrees is 240/360.
  EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
  EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::green);
  Color x(0.2f, 0.7f, 0.4f, 1);
  Color::RGBToHSV(x, h, s, v);
  // The result is opaque because HSV carries no alpha, which is why x is given alpha 1.
  EXPECT_EQ(Color::HSVToRGB(h, s, v), x);
}

}  // namespace
}  // namespace engine
