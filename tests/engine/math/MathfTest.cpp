/*
 * Tests the scalar math helpers, mostly through tables of inputs and expected results that include
 * negative values, wrap points and range ends. Results that are exactly representable are compared
 * exactly, others within a small tolerance. SmoothDamp is the one helper here that carries state
 * between calls, through a velocity passed by the caller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace engine {
namespace {

TEST(Mathf, Constants) {
  EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(Mathf, RoundHalvesToEven) {
  // The halves show the rule: 0.5 and 2.5 go down to 0 and 2, while 1.5 and 3.5 go up to 2 and 4.
  // The 0.49 and 0.51 rows show that other values go to the nearest integer.
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},   {-0.5f, -0.0f}, {-1.5f, -2.0f},
               {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {-1.2f, -1.0f}, {7.0f, 7.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  // Negative zero compares equal to zero, so the table cannot see the sign and it needs its own
  // check.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
  // Floor goes towards negative infinity, whereas a plain cast to int would give -1.
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::FloorToInt(1.5f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(Mathf, ClampAndLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  // Integer arguments, with a lower bound above zero, so the value is raised to 3.
  EXPECT_EQ(Mathf::Clamp(2, 3, 7), 3);
  EXPECT_EQ(Mathf::Clamp(9, 3, 7), 7);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -1.0f), -10.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
  // A range of zero width would divide by zero; the result is defined as 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 10.0f, 25.0f), 0.0f);
}

TEST(Mathf, DeltaAngleTable) {
  // The result is the shortest signed turn, in the range above -180 and up to 180. A half turn is
  // therefore 180 in both directions, and 0 to 181 becomes -179. Whole turns drop out, as in 720
  // to -720.
  struct Case {
    float current, target, expected;
  } cases[] = {
      {0, 90, 90}, {0, 270, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},  {0, -180, 180},
      {90, 90, 0}, {1080, 90, 90}, {-45, 45, 90}, {0, 181, -179}, {0, 179, 179}, {720, -720, 0}, {30, -330, 0},
  };
  for (const auto& c : cases) {
    float d = Mathf::DeltaAngle(c.current, c.target);
    EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(Mathf, LerpAngleTable) {
  // The start is moved by a share of the shortest turn, and the result is not wrapped: 350 to 10
  // is a turn of 20, so halfway is 360, and 0 to 270 goes backwards to -45. The rows with t of 2
  // and -1 show that t is clamped.
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {0, 90, 0.5f, 45}, {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},     {0, 270, 0.5f, -45},
      {0, 90, 2.0f, 90}, {0, 90, -1.0f, 0},    {170, -170, 0.5f, 180},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " " << c.b << " " << c.t;
}

TEST(Mathf, RepeatTable) {
  // The result lies from 0 up to but not including length, also for negative input: -1 with length
  // 3 gives -1 + 3 = 2, and 3 itself gives 0.
  struct Case {
    float t, length, expected;
  } cases[] = {
      {0, 3, 0}, {1, 3, 1}, {3, 3, 0}, {4.5f, 3, 1.5f}, {-1, 3, 2}, {-3, 3, 0}, {370, 360, 10}, {-10, 360, 350},
  };
  for (const auto& c : cases) EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << c.t;
}

TEST(Mathf, PingPongTable) {
  // The wave has a period of twice the length: with length 2, an input of 3 is one past the peak
  // and gives 1. Negative input mirrors, so -1 gives 1.
  struct Case {
    float t, length, expected;
  } cases[] = {
      {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {2.5f, 2, 1.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-4f) << c.t;
}

TEST(Mathf, MoveTowards) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // A step larger than the gap ends on the target instead of passing it.
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
  // The gap is 20 degrees and the step 30, so the target itself is returned, as 10 and not as 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, SmoothStepAndDamp) {
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.0f), 10.0f);
  EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f, 1e-5f);
  // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);

  float v = 0.0f, x = 0.0f;
  float prev = x;
  for (int i = 0; i < 300; ++i) {
    // The velocity v is updated by each call and must be kept for the next one. The loop covers
    // 300 / 60 = 5 seconds, long enough to settle, and x may neither move back nor overshoot.
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 10.0f);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // maxSpeed limits the speed.
  v = 0.0f;
  x = Mathf::SmoothDamp(0.0f, 100.0f, v, 0.1f, 1.0f, 0.1f);
  // At a top speed of 1 for 0.1 seconds the value can move at most 0.1, however far the target is.
  EXPECT_LE(x, 0.1f + 1e-5f);
  // Zero delta time does not produce NaN.
  v = 0.0f;
  x = Mathf::SmoothDamp(5.0f, 5.0f, v, 0.1f, Mathf::Infinity, 0.0f);
  EXPECT_EQ(x, 5.0f);
  EXPECT_FALSE(std::isnan(v));
}

TEST(Mathf, ApproximatelySignAbsMinMax) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  // The tolerance grows with the size of the values: a gap of 0.5 passes at a million, while
  // 0.0001 fails at 1. Near zero it is tiny, so 1e-30 still differs from 0.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  // Zero counts as positive, for both signs of zero, so the result is never 0 in these cases.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Abs(-3.0f), 3.0f);
  EXPECT_EQ(Mathf::Abs(-3), 3);
  EXPECT_EQ(Mathf::Min(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(Mathf::Max(1, 2), 2);
  EXPECT_FLOAT_EQ(Mathf::Sqrt(9.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
  EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2), 1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Cos(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(Mathf::Atan2(1.0f, 1.0f), Mathf::PI / 4, 1e-6f);
  EXPECT_NEAR(Mathf::Acos(0.0f), Mathf::PI / 2, 1e-6f);
  EXPECT_NEAR(Mathf::Asin(1.0f), Mathf::PI / 2, 1e-6f);
  EXPECT_EQ(Mathf::Floor(-0.5f), -1.0f);
  EXPECT_EQ(Mathf::Ceil(-0.5f), -0.0f);
  EXPECT_NEAR(Mathf::Log(Mathf::Exp(2.0f)), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
