/*
 * Holds the engine's easing function against the curves of the tweeny library. A table built on
 * first use pairs an Ease value with a tweeny curve wrapped as a plain function of time. Two tests
 * walk that table, one for the end points and one for values in between. The last test uses worked
 * numbers and known shapes instead, so it does not depend on the library.
 */
#include <gtest/gtest.h>
#include <tweeny.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

using E = tweeny::easing;
// Tweeny's easings are objects of different types, so std::function hides the type and lets them
// share one vector. Running from 0 to 1 makes the result the eased fraction itself, which is what
// Evaluate returns. The easing is captured by copy, so the wrapper does not depend on the
// argument's lifetime.
template <class F>
std::function<float(float)> Curve(const F& f) {
  return [f](float t) { return f.template run<float>(t, 0.0f, 1.0f); };
}

struct EaseCase {
  Ease ease;
  std::function<float(float)> reference;
};

const std::vector<EaseCase>& AllEases() {
  static const std::vector<EaseCase> cases = {
      {Ease::Linear, Curve(E::linear)},
      {Ease::InSine, Curve(E::sinusoidalIn)},
      {Ease::OutSine, Curve(E::sinusoidalOut)},
      {Ease::InOutSine, Curve(E::sinusoidalInOut)},
      {Ease::InQuad, Curve(E::quadraticIn)},
      {Ease::OutQuad, Curve(E::quadraticOut)},
      {Ease::InOutQuad, Curve(E::quadraticInOut)},
      {Ease::InCubic, Curve(E::cubicIn)},
      {Ease::OutCubic, Curve(E::cubicOut)},
      {Ease::InOutCubic, Curve(E::cubicInOut)},
      {Ease::InQuart, Curve(E::quarticIn)},
      {Ease::OutQuart, Curve(E::quarticOut)},
      {Ease::InOutQuart, Curve(E::quarticInOut)},
      {Ease::InQuint, Curve(E::quinticIn)},
      {Ease::OutQuint, Curve(E::quinticOut)},
      {Ease::InOutQuint, Curve(E::quinticInOut)},
      {Ease::InExpo, Curve(E::exponentialIn)},
      {Ease::OutExpo, Curve(E::exponentialOut)},
      {Ease::InOutExpo, Curve(E::exponentialInOut)},
      {Ease::InCirc, Curve(E::circularIn)},
      {Ease::OutCirc, Curve(E::circularOut)},
      {Ease::InOutCirc, Curve(E::circularInOut)},
      {Ease::InBack, Curve(E::backIn)},
      {Ease::OutBack, Curve(E::backOut)},
      {Ease::InOutBack, Curve(E::backInOut)},
      {Ease::InElastic, Curve(E::elasticIn)},
      {Ease::OutElastic, Curve(E::elasticOut)},
      {Ease::InOutElastic, Curve(E::elasticInOut)},
      {Ease::InBounce, Curve(E::bounceIn)},
      {Ease::OutBounce, Curve(E::bounceOut)},
      {Ease::InOutBounce, Curve(E::bounceInOut)},
  };
  return cases;
}

// The comparisons are exact, without tolerance. Some formulas miss the ends by themselves:
// 2^(10(t-1)) gives about 0.001 at t = 0. Times outside 0 to 1 must give the nearest end value.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  ASSERT_EQ(AllEases().size(), 31u);  // Linear plus ten families in three flavours
  for (const auto& c : AllEases()) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, MidValuesFollowTheMatchingCurve) {
  for (const auto& c : AllEases()) {
    SCOPED_TRACE(EaseName(c.ease));
    // The times cover both halves of the in-out curves and the seam at 0.5. EXPECT_FLOAT_EQ
    // accepts a difference of at most four representable steps, so a merely similar curve fails.
    for (float t : {0.1f, 0.25f, 0.5f, 0.7f, 0.9f}) EXPECT_FLOAT_EQ(Evaluate(c.ease, t), c.reference(t)) << t;
  }
}

TEST(Ease, CurvesHaveTheirShapes) {
  // The out form mirrors the in form: 1 - (1 - 0.5)^2 = 0.75 against 0.5^2 = 0.25.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_NEAR(Evaluate(Ease::InSine, 0.5f), 1.0f - std::cos(3.14159265f / 4.0f), 1e-6f);
  // An in-out curve joins two mirrored halves, so it passes through one half at the midpoint.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuint, Ease::InOutCirc})
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
  EXPECT_LT(Evaluate(Ease::InBack, 0.25f), 0.0f);   // winds up backwards
  EXPECT_GT(Evaluate(Ease::OutBack, 0.75f), 1.0f);  // overshoots
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.0f);
  // Unset reads as the value tweens' default.
  EXPECT_EQ(Evaluate(Ease::Unset, 0.3f), Evaluate(Ease::OutQuad, 0.3f));
}

}  // namespace
}  // namespace engine
