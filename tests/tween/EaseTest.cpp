/*
 * Pins the easing functions to known numbers and shapes, then checks that running tweens apply
 * them. The first part calls Easing::Evaluate directly for exact ends, fixed samples, the symmetry
 * of the in-out curves and the optional shape parameters. The second part uses the engine fixture,
 * where frames of 0.1 seconds turn elapsed time into the fraction that is passed to the ease or
 * curve.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Easing.h"
#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The cast needs the enum values to run from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(i);
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Close to the ends the curves approach them (no jump at either end).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 0.02f);
        // The circular curves set the tolerance, as they are vertical at one end: InCirc at 0.9999
        // is 1 - sqrt(1 - 0.9999^2), about 0.986, so 0.01 would be too tight.
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Most samples sit at one half, where the powers are easy to check, such as 2^-5 = 0.03125 for
    // InExpo. An In value and its Out value at the mirrored time add up to 1, as 0.234375 and
    // 0.765625 do for bounce.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.2f, 0.04f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << "at " << c.t;
    }
}

TEST(EaseTest, InOutCurvesPassTheMiddleAndMirrorTheirHalves) {
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f);
        if (e == Ease::InOutElastic) continue;  // the classic elastic halves are not mirror images
        for (float t : {0.1f, 0.3f, 0.45f})
            EXPECT_NEAR(Easing::Evaluate(e, t) + Easing::Evaluate(e, 1.0f - t), 1.0f, 1e-4f) << "at " << t;
    }
}

// The third argument is the overshoot for back eases and the amplitude for elastic ones; the
// fourth is the elastic period, where 0 picks the default. InBack at 0.3 is 0.09 * (4 * 0.3 - 3) =
// -0.162 with overshoot 3, against about -0.080 by default.
TEST(EaseTest, BackAndElasticParametersShapeTheOvershoot) {
    // A larger overshoot dips further below 0.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f, 0.0f), Easing::Evaluate(Ease::InBack, 0.3f));
    // Amplitudes below 1 count as 1; a larger amplitude swings further past 1.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 0.2f, 0.5f, 0.0f), Easing::Evaluate(Ease::OutElastic, 0.2f));
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f, 2.0f, 0.0f), Easing::Evaluate(Ease::OutElastic, 0.1f));
    // A shorter period oscillates more often: the curves differ.
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.35f, 1.0f, 0.1f), Easing::Evaluate(Ease::OutElastic, 0.35f));
}

class EasedTweenTest : public TweenTest {};

TEST_F(EasedTweenTest, TweensApplyTheirEaseOrCurve) {
    float quad = 0, curve = 0, byDefault = 0;
    auto a = FloatTween::To([&] { return quad; }, [&](float v) { quad = v; }, 10, 1);
    a->WithEase(Ease::InQuad);
    auto b = FloatTween::To([&] { return curve; }, [&](float v) { curve = v; }, 10, 1);
    b->WithCurve([](float t) { return std::sqrt(t); });
    auto c = FloatTween::To([&] { return byDefault; }, [&](float v) { byDefault = v; }, 10, 1);
    EXPECT_EQ(c->GetEase(), Ease::OutQuad);
    Frames(4);  // t = 0.4
    // At 0.4 the quadratic ease gives 0.16 of 10, while the default OutQuad below gives 1 - 0.6^2
    // = 0.64 of it.
    EXPECT_NEAR(quad, 1.6f, 1e-4f);
    EXPECT_NEAR(curve, 10.0f * std::sqrt(0.4f), 1e-4f);
    EXPECT_NEAR(byDefault, 10.0f * 0.64f, 1e-4f);
    b->WithEase(Ease::Linear);  // an ease replaces the curve
    Frames(1);
    EXPECT_NEAR(curve, 5.0f, 1e-4f);
}

TEST_F(EasedTweenTest, OvershootingEasesLeaveTheRangeAndLandOnTheEnd) {
    int value = 0;
    auto t = IntTween::To([&] { return value; }, [&](int v) { value = v; }, 100, 1);
    t->WithEase(Ease::OutBack);
    int highest = 0;
    // The peak has to be sampled frame by frame, as the last frame lands on 100. OutBack at 0.7 is
    // about 1.08, so the integer passes 100 without being clamped.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, 100);
    EXPECT_EQ(value, 100);
}

}  // namespace
}  // namespace vornel::tween::test
