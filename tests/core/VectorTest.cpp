/*
 * Checks the vector types with small inputs whose results can be worked out by hand. Much of the
 * attention goes to inputs without a direction, such as zero vectors, where the expected answer is
 * a defined value and not NaN. Vector equality is itself tolerant, so EXPECT_EQ on vectors accepts
 * rounding; ExpectNear is for results that need an explicit tolerance.
 */
#include <gtest/gtest.h>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

using namespace vornel;

namespace {

// Reports each component separately, so a failure shows which axis is off.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace

TEST(Vector3Test, CrossIsLeftHanded) {
    // The three lines are cyclic permutations of one rule, so swapping the operands of Cross would
    // turn each result into its negative.
    ExpectNear(Vector3::right, Vector3::Cross(Vector3::up, Vector3::forward));
    ExpectNear(Vector3::forward, Vector3::Cross(Vector3::right, Vector3::up));
    ExpectNear(Vector3::up, Vector3::Cross(Vector3::forward, Vector3::right));
}

TEST(Vector3Test, ConstantsPointAlongTheAxes) {
    EXPECT_EQ(Vector3(0, 0, 1), Vector3::forward);
    EXPECT_EQ(-Vector3::forward, Vector3::back);
    EXPECT_EQ(-Vector3::right, Vector3::left);
    EXPECT_EQ(-Vector3::up, Vector3::down);
    EXPECT_EQ(Vector3(1, 1, 1), Vector3::one);
}

TEST(Vector3Test, EqualityToleratesRoundingOnly) {
    // A difference of 1e-6 passes and 1e-4 does not. The other EXPECT_EQ checks on vectors depend
    // on this margin, so widening it would weaken them all.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1.000001f, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1.0001f, 2, 3));
}

TEST(Vector3Test, MagnitudeAndNormalized) {
    // Chosen for whole numbers: 9 + 16 + 144 = 169, whose root is 13.
    Vector3 v(3, 4, 12);
    EXPECT_FLOAT_EQ(13.0f, v.magnitude());
    EXPECT_FLOAT_EQ(169.0f, v.sqrMagnitude());
    ExpectNear(Vector3(3.0f / 13, 4.0f / 13, 12.0f / 13), v.normalized());
    // Too short to have a direction: zero rather than NaN or a blown-up vector.
    EXPECT_EQ(Vector3::zero, Vector3(1e-6f, 0, 0).normalized());
    EXPECT_EQ(Vector3::zero, Vector3::zero.normalized());
    Vector3 w(0, 0, 5);
    // Normalize changes the vector in place, whereas normalized() returns a new one.
    w.Normalize();
    EXPECT_EQ(Vector3::forward, w);
}

TEST(Vector3Test, Angle) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Length plays no part, as forward against three times forward shows; only a vector without
    // direction is special.
    const Case cases[] = {
        {Vector3::up, Vector3::right, 90.0f},
        {Vector3::up, Vector3::down, 180.0f},
        {Vector3::forward, Vector3::forward * 3.0f, 0.0f},
        {Vector3(1, 1, 0), Vector3::right, 45.0f},
        {Vector3::zero, Vector3::right, 0.0f},  // undefined direction reads as 0
    };
    for (const Case& c : cases) EXPECT_NEAR(c.degrees, Vector3::Angle(c.from, c.to), 1e-3f);
}

TEST(Vector3Test, SignedAngleFollowsTheRotationAboutTheAxis) {
    // A positive angle turns the first vector into the second the way a positive rotation about
    // the axis does. Reversing the axis reverses the sign.
    EXPECT_NEAR(90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 1e-3f);
    EXPECT_NEAR(-90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), 1e-3f);
    EXPECT_NEAR(-90.0f, Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), 1e-3f);
}

TEST(Vector3Test, LerpClampsAndLerpUnclampedExtrapolates) {
    Vector3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_EQ(Vector3(5, 10, 15), Vector3::Lerp(a, b, 0.5f));
    // A factor above 1 stops at b and one below 0 stops at a; only the unclamped version goes on
    // to (20, 40, 60).
    EXPECT_EQ(b, Vector3::Lerp(a, b, 2.0f));
    EXPECT_EQ(a, Vector3::Lerp(a, b, -1.0f));
    EXPECT_EQ(Vector3(20, 40, 60), Vector3::LerpUnclamped(a, b, 2.0f));
}

TEST(Vector3Test, MoveTowards) {
    Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(Vector3(3, 0, 0), Vector3::MoveTowards(a, b, 3.0f));
    EXPECT_EQ(b, Vector3::MoveTowards(a, b, 10.0f));
    EXPECT_EQ(b, Vector3::MoveTowards(a, b, 100.0f));  // never overshoots
    // A negative step moves away from the target, here from 0 to -2.
    EXPECT_EQ(Vector3(-2, 0, 0), Vector3::MoveTowards(a, b, -2.0f));
    // The distance is zero, so there is no direction to scale and the target is returned.
    EXPECT_EQ(b, Vector3::MoveTowards(b, b, 1.0f));
}

TEST(Vector3Test, ProjectReflectClampScale) {
    // The projection is the dot product over the squared length, times the axis: 10 / 25 * 5 = 2.
    // A zero axis would divide by zero, so the next line expects the zero vector.
    ExpectNear(Vector3(2, 0, 0), Vector3::Project(Vector3(2, 3, 4), Vector3(5, 0, 0)));
    EXPECT_EQ(Vector3::zero, Vector3::Project(Vector3(2, 3, 4), Vector3::zero));
    ExpectNear(Vector3(0, 3, 4), Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::right));
    // Only the part along the normal is flipped: the dot product is -1, so twice the normal is
    // added and y goes from -1 to 1.
    ExpectNear(Vector3(1, 1, 0), Vector3::Reflect(Vector3(1, -1, 0), Vector3::up));
    ExpectNear(Vector3(0, 0, 2), Vector3::ClampMagnitude(Vector3(0, 0, 5), 2.0f));
    // Vectors already within the limit are returned unchanged and not stretched to it.
    EXPECT_EQ(Vector3(0, 0, 1), Vector3::ClampMagnitude(Vector3(0, 0, 1), 2.0f));
    EXPECT_EQ(Vector3(2, 6, 12), Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)));
    EXPECT_FLOAT_EQ(5.0f, Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)));
}

TEST(Vector3Test, SmoothDampReachesTheTargetWithoutOvershoot) {
    Vector3 position = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    const Vector3 target(10, 0, 0);
    for (int i = 0; i < 200; ++i) {
        // The speed limit comes before the time step here, while MathUtil::SmoothDamp takes the
        // step first. Both are floats, so a mix-up would compile.
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, MathUtil::Infinity, 0.02f);
        // Checked on every step, since an overshoot could have settled again by the end of the
        // loop.
        ASSERT_LE(position.x, target.x);
    }
    // 200 steps of 0.02 make 4 units of time, more than 13 times the smoothing time of 0.3, enough
    // to come within 1e-3.
    ExpectNear(target, position, 1e-3f);
    // A zero step changes nothing and divides by nothing.
    Vector3 still = Vector3::SmoothDamp(position, Vector3::zero, velocity, 0.3f, MathUtil::Infinity, 0.0f);
    EXPECT_EQ(position, still);
}

TEST(Vector2Test, AnglesAndOperations) {
    EXPECT_NEAR(90.0f, Vector2::Angle(Vector2::up, Vector2::right), 1e-3f);
    // In two dimensions a positive angle runs from right to up, that is, counterclockwise.
    EXPECT_NEAR(90.0f, Vector2::SignedAngle(Vector2::right, Vector2::up), 1e-3f);
    EXPECT_NEAR(-90.0f, Vector2::SignedAngle(Vector2::up, Vector2::right), 1e-3f);
    EXPECT_FLOAT_EQ(5.0f, Vector2(3, 4).magnitude());
    EXPECT_EQ(Vector2(0.6f, 0.8f), Vector2(3, 4).normalized());
    EXPECT_EQ(Vector2(1, 0), Vector2::MoveTowards(Vector2::zero, Vector2(4, 0), 1.0f));
    EXPECT_EQ(Vector2(2, 2), Vector2::Lerp(Vector2::zero, Vector2(4, 4), 0.5f));
    // Turns the vector by 90 degrees counterclockwise, which takes up to left.
    EXPECT_EQ(Vector2(-1, 0), Vector2::Perpendicular(Vector2::up));
    EXPECT_EQ(Vector2(1, 1), Vector2::Reflect(Vector2(1, -1), Vector2::up));
}

TEST(Vector4Test, ConversionsAndOperations) {
    Vector4 v(Vector3(1, 2, 3), 4);
    EXPECT_EQ(Vector4(1, 2, 3, 4), v);
    EXPECT_EQ(Vector3(1, 2, 3), v.ToVector3());
    // The fourth component counts too: 1 + 4 + 9 + 16 = 30.
    EXPECT_FLOAT_EQ(30.0f, Vector4::Dot(v, v));
    EXPECT_EQ(Vector4(0.5f, 1, 1.5f, 2), Vector4::Lerp(Vector4::zero, v, 0.5f));
    EXPECT_EQ(Vector4::zero, Vector4().normalized());
    // Widening a Vector2 fills z with 0.
    EXPECT_EQ(Vector3(1, 2, 0), Vector3(Vector2(1, 2)));
}
