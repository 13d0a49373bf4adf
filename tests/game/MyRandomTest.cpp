/*
 * Checks the seeded generator against known draws, then the range, list, weight, split and circle
 * helpers of MyRandom. Those helpers are called without an object and share one sequence, so the
 * MyRandom tests fix it with SetSeed and call ResetSeed afterwards to keep it out of the next
 * test. A call that consumes a draw shifts the calls after it, so the order of calls is part of
 * the expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>

#include "game/utils/MyRandom.h"
#include "game/utils/SubtractiveGenerator.h"

using QorUtils::MyRandom;
using QorUtils::SubtractiveGenerator;

namespace {

// Expected draws worked out from the generator's definition (161803398 - |seed|, 55 words,
// indices 0 and 21, four mixing passes, 32-bit wrap-around), not taken from this implementation.
struct SeedCase {
  int seed;
  std::vector<int32_t> draws;
};

TEST(SubtractiveGeneratorTest, FixedSeedsGiveTheDefinedSequence) {
  const SeedCase cases[] = {
      {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
      {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
      {-42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},  // only |seed| counts
      // The largest magnitudes wrap around in the mixing passes: the third draw shows it.
      {INT_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
      {INT_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
  };
  for (const auto& c : cases) {
    SubtractiveGenerator g(c.seed);
    for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(g.Next(), c.draws[i]) << "seed " << c.seed << " draw " << i;
  }
}

// An integer range takes the whole part of u times the span, added to min: the second draw for
// seed 42 gives 0.1409 * 100 = 14. The three calls after that seed take draws one, two and three,
// so a further call between them would change the results.
TEST(MyRandomTest, SeededRangesFollowTheUnitSample) {
  MyRandom::SetSeed(12345);
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(MyRandom::Range(0, 10));
  EXPECT_EQ(got, (std::vector<int>{0, 0, 7, 5, 7, 8, 1, 7}));

  MyRandom::SetSeed(42);  // u = 1434747710 / 2147483647
  EXPECT_FLOAT_EQ(MyRandom::Range(0.0f, 1.0f), 0.66810646591f);
  EXPECT_EQ(MyRandom::Range(0, 100), 14);  // second draw, u = 0.1409...
  EXPECT_FALSE(MyRandom::Bool());          // third draw, u = 0.1255...
  MyRandom::ResetSeed();
}

TEST(MyRandomTest, IntegerRangeExcludesMaxAndHandlesDegenerateAndHugeSpans) {
  MyRandom::SetSeed(7);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(MyRandom::Range(5, 5), 5);
    EXPECT_EQ(MyRandom::Range(0, 1), 0);
    int v = MyRandom::Range(0, 3);
    EXPECT_TRUE(v >= 0 && v < 3);
    int wide = MyRandom::Range(INT_MIN, INT_MAX);  // span beyond 32 bits
    // INT_MAX - INT_MIN is 4294967295, which a signed 32-bit subtraction cannot hold; the upper
    // bound must stay excluded even so.
    EXPECT_LT(wide, INT_MAX);
  }
  MyRandom::ResetSeed();
}

TEST(MyRandomTest, SameSeedRepeatsAndResetSeedDoesNot) {
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) v.push_back(MyRandom::Range(0.0f, 1000.0f));
    return v;
  };
  MyRandom::SetSeed(999);
  auto a = draw();
  MyRandom::SetSeed(999);
  EXPECT_EQ(draw(), a);
  MyRandom::SetSeed(999);
  MyRandom::ResetSeed();
  EXPECT_NE(draw(), a);
  auto b = draw();
  MyRandom::ResetSeed();  // two resets in the same millisecond must not replay each other
  EXPECT_NE(draw(), b);
}

TEST(MyRandomTest, ListDrawsOnlyWhenThereIsAChoice) {
  MyRandom::SetSeed(42);
  int first = MyRandom::Range(0, 1000000);
  MyRandom::SetSeed(42);
  EXPECT_EQ(MyRandom::List(std::vector<int>{9}), 9);
  EXPECT_EQ(MyRandom::List(std::vector<int>{}), 0);
  EXPECT_EQ(MyRandom::Range(0, 1000000), first);  // neither consumed a draw

  MyRandom::SetSeed(42);
  // The picked element does not matter here. For seed 42 the first draw gives about 668106 in this
  // range and the second about 140907, so a consumed draw shows up in the next line.
  MyRandom::List(std::vector<int>{1, 2});
  EXPECT_NE(MyRandom::Range(0, 1000000), first);  // the two-element list did
  MyRandom::ResetSeed();
}

TEST(MyRandomTest, ListMultPicksDistinctElementsClippedToTheList) {
  MyRandom::SetSeed(3);
  auto all = MyRandom::ListMult(std::vector<int>{1, 2, 3}, 5);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(MyRandom::ListMult(std::vector<int>{4}, 0), (std::vector<int>{4}));
  EXPECT_EQ(MyRandom::ListMult(std::vector<int>{1, 2, 3}, 2).size(), 2u);
  MyRandom::ResetSeed();
}

// The running totals of [1, 3] are 1 and 4, so a draw of 3 passes index 0 and stops at index 1.
// With no weight at all there is nothing to draw from, and -1 says so.
TEST(MyRandomTest, WeightIndexFindsTheFirstRunningTotalReachingTheDraw) {
  EXPECT_EQ(MyRandom::WeightIndex(std::vector<int>{0, 0}), -1);
  EXPECT_EQ(MyRandom::WeightIndex(std::vector<int>{}), -1);
  // With weights [1, 3] the draw a is Range(1, 5): 1 maps to index 0, 2..4 to index 1.
  // Seed 12345 gives u = 0.0x, 0.0x, 0.7x, 0.5x: a = 1, 1, 3, 3.
  MyRandom::SetSeed(12345);
  std::vector<int> got;
  for (int i = 0; i < 4; ++i) got.push_back(MyRandom::WeightIndex(std::vector<int>{1, 3}));
  EXPECT_EQ(got, (std::vector<int>{0, 0, 1, 1}));
  // Only the first limitCount weights count.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(MyRandom::WeightIndex(std::vector<int>{2, 5, 5}, 1), 0);
  MyRandom::ResetSeed();
}

// A zero weight adds nothing to the running total: [1, 0, 1] totals 1, 1, 2, so a draw of 1 stops
// at index 0 and a draw of 2 at index 2.
TEST(MyRandomTest, WeightedListsNeverPickAZeroWeightAndSurviveAllZero) {
  MyRandom::SetSeed(11);
  for (int i = 0; i < 100; ++i)
    EXPECT_NE(MyRandom::ListWeight(std::vector<int>{10, 20, 30}, std::vector<int>{1, 0, 1}), 20);
  EXPECT_EQ(MyRandom::ListWeight(std::vector<int>{10, 20}, std::vector<int>{0, 0}), 20);
  // A picked element leaves the candidates, so the last one is 30, then 20, then 10.
  auto picks = MyRandom::ListMultWeight(std::vector<int>{10, 20, 30}, std::vector<int>{0, 0, 0}, 3);
  EXPECT_EQ(picks, (std::vector<int>{30, 20, 10}));  // every failed pick clips to the last
  MyRandom::ResetSeed();
}

TEST(MyRandomTest, SplitsAddUpToTheSum) {
  EXPECT_EQ(MyRandom::SplitInt(10, 1), (std::vector<int>{10}));
  MyRandom::SetSeed(5);
  // The sums include 0 and values below the piece count, such as 1 in 7 parts; the number of parts
  // must hold even then.
  for (int sum : {0, 1, 10, 97, 1000}) {
    for (int piece : {2, 3, 7}) {
      auto parts = MyRandom::SplitInt(sum, piece);
      ASSERT_EQ(parts.size(), static_cast<size_t>(piece));
      EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), sum);
    }
  }
  auto shares = MyRandom::SplitFloat(6.0f, 4);
  ASSERT_EQ(shares.size(), 4u);
  EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0f), 6.0f, 1e-4f);
  MyRandom::ResetSeed();
}

TEST(MyRandomTest, CirclePointsLieInTheRingAndOnTheAskedPlane) {
  MyRandom::SetSeed(8);
  for (int i = 0; i < 100; ++i) {
    // The radius is rebuilt from rounded coordinates, so it needs a small tolerance, while the
    // coordinate along the normal must be exactly 0.
    float r = MyRandom::Circle2D(2.0f, 3.0f).magnitude();
    EXPECT_GE(r, 2.0f - 1e-4f);
    EXPECT_LE(r, 3.0f + 1e-4f);
    EXPECT_EQ(MyRandom::Circle3D(1.0f, 2.0f, engine::Vector3::up).y, 0.0f);
    EXPECT_EQ(MyRandom::Circle3D(1.0f, 2.0f, engine::Vector3::forward).z, 0.0f);
  }
  MyRandom::ResetSeed();
}

}  // namespace
