/*
 * Checks the atlas packer by the rules its output must keep rather than by fixed coordinates, so a
 * better layout can replace the current one without touching most tests. Item builders feed the
 * packer, and one shared validator judges each successful layout for sizes, borders and spacing.
 * Separate tests cover independence from input order, the exact limit at which packing refuses,
 * and the pixels written by composing and colour bleeding.
 */
#include "tools/art/atlas_pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace art = tagalong::art;

namespace {

// GCC 12 at -O3 reports a false -Wrestrict for "literal" + std::to_string(i) (its bug 105329).
std::string Named(const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); }

// Several sizes repeat on purpose: frames of equal height leave the packer a tie that only the
// name can settle.
std::vector<art::PackItem> mixedItems() {
  std::vector<art::PackItem> items;
  const int sizes[][2] = {{192, 112}, {128, 128}, {128, 128}, {128, 128}, {320, 112}, {16, 16},
                          {64, 64},   {96, 40},   {96, 40},   {192, 192}, {192, 192}, {96, 112}};
  int i = 0;
  for (const auto& s : sizes) items.push_back({Named("f", i++), s[0], s[1]});
  return items;
}

// All forty items tie on size, so their names alone decide the packing order.
std::vector<art::PackItem> manyEqualItems() {
  std::vector<art::PackItem> items;
  for (int i = 0; i < 40; ++i) items.push_back({Named("icon", i), 128, 128});
  return items;
}

// The ASSERT lines leave only this helper, not the test that called it, so the caller's loop goes
// on to its next case.
void expectValidLayout(const art::PackResult& r, const std::vector<art::PackItem>& items, const art::PackOptions& o) {
  ASSERT_EQ(r.placements.size(), items.size());
  if (o.powerOfTwo) {
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 384 & 383 is
    // 256.
    EXPECT_EQ(r.width & (r.width - 1), 0) << r.width;
    EXPECT_EQ(r.height & (r.height - 1), 0) << r.height;
  }
  for (const art::PackItem& item : items) {
    auto it = std::find_if(r.placements.begin(), r.placements.end(),
                           [&](const art::Placement& p) { return p.name == item.name; });
    ASSERT_NE(it, r.placements.end()) << item.name;
    EXPECT_EQ(it->width, item.width);
    EXPECT_EQ(it->height, item.height);
  }
  for (std::size_t i = 0; i < r.placements.size(); ++i) {
    const art::Placement& a = r.placements[i];
    EXPECT_GE(a.x, o.padding) << a.name;
    EXPECT_GE(a.y, o.padding) << a.name;
    EXPECT_LE(a.x + a.width + o.padding, r.width) << a.name;
    EXPECT_LE(a.y + a.height + o.padding, r.height) << a.name;
    for (std::size_t j = i + 1; j < r.placements.size(); ++j) {
      const art::Placement& b = r.placements[j];
      // Each frame owns its padding, so frames sit at least two paddings apart.
      const bool apart = a.x + a.width + 2 * o.padding <= b.x || b.x + b.width + 2 * o.padding <= a.x ||
                         a.y + a.height + 2 * o.padding <= b.y || b.y + b.height + 2 * o.padding <= a.y;
      EXPECT_TRUE(apart) << a.name << " and " << b.name << " are too close";
    }
  }
}

}  // namespace

TEST(AtlasPack, LayoutsKeepFramesInsideAndApart) {
  struct Case {
    const char* label;
    std::vector<art::PackItem> items;
    art::PackOptions options;
  };
  const Case cases[] = {
      {"mixed", mixedItems(), {2, false, 4096}},
      {"mixed pot", mixedItems(), {2, true, 4096}},
      {"mixed no padding", mixedItems(), {0, false, 4096}},
      {"equal", manyEqualItems(), {2, false, 4096}},
      {"equal pot wide padding", manyEqualItems(), {5, true, 4096}},
      {"single", {{"only", 7, 3}}, {2, false, 4096}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto r = art::pack(c.items, c.options);
    ASSERT_TRUE(r.has_value());
    expectValidLayout(*r, c.items, c.options);
  }
}

// The prefixes f and icon keep all names distinct, and placements come back sorted by name, so two
// results can be compared index by index. The fixed seed makes a failing shuffle repeatable.
TEST(AtlasPack, PlacementDoesNotDependOnInputOrder) {
  auto items = mixedItems();
  for (auto& extra : manyEqualItems()) items.push_back(extra);
  const auto reference = art::pack(items, {});
  ASSERT_TRUE(reference.has_value());
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(items.begin(), items.end(), rng);
    const auto again = art::pack(items, {});
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->width, reference->width);
    EXPECT_EQ(again->height, reference->height);
    ASSERT_EQ(again->placements.size(), reference->placements.size());
    for (std::size_t i = 0; i < again->placements.size(); ++i) {
      const auto& a = again->placements[i];
      const auto& b = reference->placements[i];
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.x, b.x) << a.name;
      EXPECT_EQ(a.y, b.y) << a.name;
    }
  }
}

// Each limit counts the padding: 252 + 4 fills the 256 px sheet exactly and passes, while 254 + 4
// is 258 and fails.
TEST(AtlasPack, RefusesWhatCannotFit) {
  EXPECT_FALSE(art::pack({{"huge", 300, 10}}, {2, false, 256}).has_value());
  // 254 px would fit bare, but not with 2 px of padding on each side.
  EXPECT_FALSE(art::pack({{"edge", 254, 10}}, {2, false, 256}).has_value());
  EXPECT_TRUE(art::pack({{"edge", 252, 10}}, {2, false, 256}).has_value());
  EXPECT_FALSE(art::pack({{"empty", 0, 10}}, {}).has_value());
  // Each 120 px square takes a 124 px cell, so a 256 px sheet holds two rows of two and the fifth
  // has no room.
  std::vector<art::PackItem> tooMany;
  for (int i = 0; i < 5; ++i) tooMany.push_back({Named("t", i), 120, 120});
  EXPECT_FALSE(art::pack(tooMany, {2, false, 256}).has_value());
}

TEST(AtlasPack, ComposeExtrudesEdgesIntoPaddingOnly) {
  // 2x2 frame with a distinct colour per pixel; the sheet around it must repeat the nearest one.
  art::Image src(2, 2);
  const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 128}};
  for (int i = 0; i < 4; ++i) std::copy_n(colours[i], 4, src.at(i % 2, i / 2));
  // The frame starts at 3,3, so with padding 2 its cell spans 1 to 6 on both axes. The 12x8 sheet
  // leaves pixels beyond that cell, which must stay untouched.
  art::PackResult layout{12, 8, {{"a", 3, 3, 2, 2}}};
  const art::Image sheet = art::compose(layout, {&src}, 2);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const std::uint8_t* px = sheet.at(x, y);
      const bool inPaddedCell = x >= 1 && x < 7 && y >= 1 && y < 7;
      if (!inPaddedCell) {
        EXPECT_EQ(px[3], 0) << x << "," << y << " outside the padded frame was written";
        continue;
      }
      // Clamping finds the nearest source pixel: sheet x = 1 gives -2 and so column 0, and x = 6
      // gives 3 and so column 1.
      const int sx = std::clamp(x - 3, 0, 1), sy = std::clamp(y - 3, 0, 1);
      EXPECT_TRUE(std::equal(px, px + 4, src.at(sx, sy))) << x << "," << y;
    }
  }
}

// Only the first of four pixels is visible. The first pass colours pixel 1 from it and the second
// colours pixel 2 from pixel 1, while both keep alpha 0.
TEST(AtlasPack, BleedColoursTransparentPixelsWithoutShowingThem) {
  art::Image img(4, 1);
  const std::uint8_t red[4] = {240, 10, 10, 255};
  std::copy_n(red, 4, img.at(0, 0));
  art::bleedTransparentColour(img, 2);
  EXPECT_EQ(img.at(1, 0)[0], 240);
  EXPECT_EQ(img.at(2, 0)[0], 240);
  EXPECT_EQ(img.at(1, 0)[3], 0);
  EXPECT_EQ(img.at(2, 0)[3], 0);
  // Two passes reach two pixels out and no further.
  EXPECT_EQ(img.at(3, 0)[0], 0);
}
