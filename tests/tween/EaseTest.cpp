/*
 * Checks the easing curves against hand-worked values. A table with one row per kind, in enum
 * order, drives the first test through the raw curve functions at progress 0, 0.5 and 1. The other
 * two go through applyEase(), which limits progress and copes with unknown kinds, and sample whole
 * curves to see which ones leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
  Ease kind;
  // An In curve and its Out twin add up to 1 here, as with 0.5^4 = 0.0625 and 0.9375 for the
  // quartic pair, and the InOut curves all pass through 0.5.
  float mid;  // value at t = 0.5
};

// Every kind, in enum order, with its midpoint worked out by hand from its formula.
constexpr EaseCase kCases[] = {
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},        {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},      {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},     {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},    {Ease::InOutQuint, 0.5f},
    {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},    {Ease::InOutSine, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},     {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.133975f},     {Ease::OutCirc, 0.866025f},    {Ease::InOutCirc, 0.5f},
    {Ease::Linear, 0.5f},          {Ease::Spring, 0.964795f},  // 1 - cos(2.25 pi) e^-3
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},  {Ease::InOutBounce, 0.5f},
    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},   {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
    {Ease::Punch, 0.0f},
};

}  // namespace

TEST(Ease, EveryKindAtStartMidpointAndEnd) {
  static_assert(std::size(kCases) == kEaseCount, "one row per kind");
  static_assert(static_cast<int>(Ease::InQuad) == 0, "ease-in quadratic is the first kind");
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const EaseCase& c = kCases[i];
    SCOPED_TRACE(easeName(c.kind));
    ASSERT_EQ(static_cast<size_t>(c.kind), i) << "table out of enum order";
    EaseFunction f = easeFunction(c.kind);
    // Punch swings and returns to where it began, so it ends at 0 where the other kinds end at 1.
    float end = c.kind == Ease::Punch ? 0.0f : 1.0f;
    EXPECT_FLOAT_EQ(f(0.0f), 0.0f);
    EXPECT_NEAR(f(0.5f), c.mid, 1e-5f);
    EXPECT_FLOAT_EQ(f(1.0f), end);
  }
}

TEST(Ease, ApplyClampsProgressAndUnknownKindsFallBackToLinear) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(applyEase(Ease::OutBack, -2.0f), 0.0f);
  EXPECT_FLOAT_EQ(applyEase(Ease::OutBack, 3.0f), 1.0f);
  // NaN fails every ordered comparison, so plain clamping could let it through; it has to count as
  // no progress.
  EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, nan), 0.0f);
  EXPECT_FALSE(isValidEase(static_cast<Ease>(kEaseCount)));
  EXPECT_FLOAT_EQ(applyEase(static_cast<Ease>(-1), 0.3f), 0.3f);
  EXPECT_STREQ(easeName(static_cast<Ease>(99)), "unknown");
}

TEST(Ease, OvershootingKindsLeaveTheRangeAndPunchSwingsBothWays) {
  // Both extremes start at 0, so a curve that stays in range reports a low of 0. The 1001 samples
  // include both ends.
  auto extremes = [](Ease kind) {
    float lo = 0, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      float v = applyEase(kind, i / 1000.0f);
      lo = std::fmin(lo, v);
      hi = std::fmax(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(extremes(Ease::Spring).second, 1.2f);
  EXPECT_GT(extremes(Ease::OutBack).second, 1.09f);
  EXPECT_LT(extremes(Ease::InBack).first, -0.09f);
  auto [lo, hi] = extremes(Ease::Punch);
  EXPECT_GT(hi, 0.85f);
  EXPECT_LT(lo, -0.5f);
  EXPECT_LE(extremes(Ease::OutExpo).second, 1.0f);
}
