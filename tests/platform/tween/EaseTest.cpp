/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased value, by calling
 * evaluateEase directly. One test walks the enum by number and pins the end points and the
 * clamping, and another compares single values. The remaining two go through kFamilies to check
 * how the in, out and in-out forms relate and which curves leave the range from 0 to 1.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

struct Family {
  Ease in;
  Ease out;
  Ease inOut;
  // True for curves that leave the range from 0 to 1. It also exempts a family from the check that
  // its in-out form is a squeezed in form.
  bool overshoots;
};

// Each row must hold the three forms of one curve, since the tests compare them with each other.
// Linear has no such forms and is covered by the other tests.
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, false},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, false},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, false},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, true},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false},
};

TEST(Ease, EveryEaseStartsAtZeroEndsExactlyAtOneAndClamps) {
  for (int i = 0; i < kEaseCount; ++i) {
    // Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(easeName(ease));
    EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f);
    EXPECT_EQ(evaluateEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(evaluateEase(ease, 2.0f), 1.0f);
    EXPECT_NEAR(evaluateEase(ease, 1e-6f), 0.0f, 0.01f) << "no jump at the start";
    EXPECT_NEAR(evaluateEase(ease, 1.0f - 1e-6f), 1.0f, 0.01f) << "no jump at the end";
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutSine at
  // one third is the sine of 30 degrees, 0.5.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << easeName(c.ease) << " at " << c.t);
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.value, 1e-5f);
  }
}

TEST(Ease, FamiliesMirrorTheirInAndOutForms) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(easeName(family.in));
    for (int step = 1; step < 20; ++step) {
      const float t = static_cast<float>(step) / 20.0f;
      // The out form is the in form turned by half a turn: OutQuad at 0.25 is 1 - 0.75 * 0.75 =
      // 0.4375.
      EXPECT_NEAR(evaluateEase(family.out, t), 1.0f - evaluateEase(family.in, 1.0f - t), 1e-4f);
      EXPECT_NEAR(evaluateEase(family.inOut, t), 1.0f - evaluateEase(family.inOut, 1.0f - t),
                  1e-4f);
      // The in-out form is the in form squeezed into the first half (back and
      // elastic tune their in-out forms, so they differ).
      if (t < 0.5f && !family.overshoots) {
        // For example, InOutCubic at 0.25 is InCubic at 0.5 halved: 0.125 / 2 = 0.0625.
        EXPECT_NEAR(evaluateEase(family.inOut, t), evaluateEase(family.in, 2.0f * t) / 2.0f, 1e-4f);
      }
    }
    EXPECT_NEAR(evaluateEase(family.inOut, 0.5f), 0.5f, 1e-4f);
  }
}

TEST(Ease, OnlyBackAndElasticLeaveTheRange) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(easeName(family.in));
    float low = 0.0f;
    float high = 1.0f;
    float previous = 0.0f;
    bool monotonic = true;
    for (int step = 0; step <= 200; ++step) {
      const float value = evaluateEase(family.in, static_cast<float>(step) / 200.0f);
      low = std::min(low, value);
      high = std::max(high, value);
      monotonic = monotonic && value >= previous - 1e-6f;
      previous = value;
    }
    // Comparing two bools checks both directions: a marked family must dip below zero, and an
    // unmarked one must not.
    EXPECT_EQ(family.overshoots, low < -0.01f);
    EXPECT_LE(high, 1.0f);
    // Bounce stays within the range but still goes up and down, so it is the one family that is
    // neither overshooting nor monotonic.
    const bool bounces = family.in == Ease::InBounce;
    EXPECT_EQ(monotonic, !family.overshoots && !bounces);
  }
  // Back overshoots by about a tenth.
  float peak = 0.0f;
  for (int step = 0; step <= 1000; ++step) {
    peak = std::max(peak, evaluateEase(Ease::OutBack, static_cast<float>(step) / 1000.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
}

}  // namespace
