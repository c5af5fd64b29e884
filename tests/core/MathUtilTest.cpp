/*
 * Checks the scalar helpers of MathUtil against values worked out by hand. The tests are
 * independent and keep no shared state, except that the smoothing test feeds each result and its
 * velocity back into the next call. Results that floats hold exactly use EXPECT_EQ, while rounded
 * ones use a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"

using namespace vornel;

TEST(MathUtilTest, ClampAndLerp) {
    EXPECT_EQ(2.0f, MathUtil::Clamp(5.0f, 0.0f, 2.0f));
    EXPECT_EQ(0.0f, MathUtil::Clamp(-5.0f, 0.0f, 2.0f));
    EXPECT_EQ(3, MathUtil::Clamp(7, 1, 3));
    EXPECT_EQ(1.0f, MathUtil::Clamp01(1.5f));
    EXPECT_EQ(15.0f, MathUtil::Lerp(10.0f, 20.0f, 0.5f));
    EXPECT_EQ(20.0f, MathUtil::Lerp(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(40.0f, MathUtil::LerpUnclamped(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(0.25f, MathUtil::InverseLerp(10.0f, 20.0f, 12.5f));
    EXPECT_EQ(1.0f, MathUtil::InverseLerp(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(0.0f, MathUtil::InverseLerp(5.0f, 5.0f, 5.0f));  // no division by zero
}

TEST(MathUtilTest, Approximately) {
    EXPECT_TRUE(MathUtil::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the operands: 0.5 apart counts as equal at one million, while
    // 0.0001 apart at 1 does not.
    EXPECT_TRUE(MathUtil::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(MathUtil::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(MathUtil::Approximately(0.0f, 1e-30f));
}

TEST(MathUtilTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // For t = 4 and length 3, Repeat wraps to 4 - 3 = 1, while PingPong has turned back at 3 and
    // is on its way down at 2. For t = -1, Repeat gives 2, not -1.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 2.0f, 2.0f}, {4.0f, 3.0f, 1.0f, 2.0f},
        {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {6.0f, 3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.repeat, MathUtil::Repeat(c.t, c.length), 1e-5f) << c.t;
        EXPECT_NEAR(c.pingPong, MathUtil::PingPong(c.t, c.length), 1e-5f) << c.t;
    }
}

TEST(MathUtilTest, Angles) {
    EXPECT_FLOAT_EQ(20.0f, MathUtil::DeltaAngle(350.0f, 10.0f));
    EXPECT_FLOAT_EQ(-20.0f, MathUtil::DeltaAngle(10.0f, 350.0f));
    EXPECT_FLOAT_EQ(180.0f, MathUtil::DeltaAngle(0.0f, 180.0f));
    EXPECT_FLOAT_EQ(0.0f, MathUtil::DeltaAngle(0.0f, 720.0f));
    // The turn from 350 to 10 is +20, so halfway is 350 + 10 = 360; the result is not wrapped back
    // to 0.
    EXPECT_FLOAT_EQ(360.0f, MathUtil::LerpAngle(350.0f, 10.0f, 0.5f));
    EXPECT_FLOAT_EQ(20.0f, MathUtil::MoveTowardsAngle(10.0f, 90.0f, 10.0f));
    EXPECT_NEAR(3.14159265f, 180.0f * MathUtil::Deg2Rad, 1e-6f);
    EXPECT_NEAR(57.2957795f, MathUtil::Rad2Deg, 1e-4f);
}

TEST(MathUtilTest, MoveTowards) {
    EXPECT_EQ(3.0f, MathUtil::MoveTowards(0.0f, 10.0f, 3.0f));
    EXPECT_EQ(-3.0f, MathUtil::MoveTowards(0.0f, -10.0f, 3.0f));
    EXPECT_EQ(10.0f, MathUtil::MoveTowards(9.0f, 10.0f, 3.0f));
}

TEST(MathUtilTest, SmoothDamp) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The velocity is passed by reference and must survive between calls, since each step
        // continues from the speed the last one left.
        value = MathUtil::SmoothDamp(value, 5.0f, velocity, 0.5f, 0.02f);
        ASSERT_LE(value, 5.0f);
    }
    EXPECT_NEAR(5.0f, value, 1e-3f);

    // maxSpeed bounds the speed.
    value = 0.0f;
    velocity = 0.0f;
    // The last argument is the speed limit, so one step of 1.0 at 0.1 per unit of time may cover
    // at most 0.1.
    value = MathUtil::SmoothDamp(value, 100.0f, velocity, 0.1f, 1.0f, 0.1f);
    EXPECT_LE(value, 0.1f + 1e-4f);

    // A zero step leaves value and velocity alone.
    velocity = 2.0f;
    EXPECT_EQ(1.0f, MathUtil::SmoothDamp(1.0f, 5.0f, velocity, 0.5f, 0.0f));
    EXPECT_EQ(2.0f, velocity);
}
