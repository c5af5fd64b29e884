/*
 * Pins down the rotation and matrix conventions of the engine: +z is forward, +x right, +y up, and
 * positive yaw turns forward into right. Most expectations rotate an axis and compare where it
 * lands, so a changed sign or multiplication order shows up at once. Rotations are compared
 * through a helper that ignores the sign of the quaternion, because q and -q turn vectors
 * identically. The matrix tests build on the quaternion ones, using the same yaw of 90 degrees to
 * check that both types agree.
 */
#include <gtest/gtest.h>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"

using namespace vornel;

namespace {

// Compares component by component with an absolute tolerance; callers widen it where angles in
// degrees or a matrix inverse lose more precision.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Same rotation, either sign.
void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so both 1 and -1 mean equal. A deviation of 1e-5 from 1 corresponds to about half a degree.
    EXPECT_NEAR(1.0f, std::fabs(Quaternion::Dot(expected, actual)), 1e-5f)
        << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ") got ("
        << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

}  // namespace

TEST(QuaternionTest, EulerRotatesInTheEngineConventions) {
    struct Case {
        Vector3 euler, input, output;
    };
    // The combined rows tell the orders apart. With (90, 90, 0), up is first pitched into forward
    // and then yawed into right; yawing first would leave up alone and pitching would then end at
    // forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // positive yaw turns right
        {{90, 0, 0}, Vector3::forward, Vector3::down},   // positive pitch looks down
        {{0, 0, 90}, Vector3::right, Vector3::up},       // positive roll turns right into up
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        // z applies first, then x, then y.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{90, 90, 0}, Vector3::up, Vector3::right},
    };
    for (const Case& c : cases) {
        // The helper's failures point at its own lines, so the trace names the angles being
        // tested.
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        ExpectNear(c.output, Quaternion::Euler(c.euler) * c.input);
    }
}

TEST(QuaternionTest, EulerComposesYThenXThenZ) {
    // The rightmost factor acts on a vector first, so this product rolls by 50, then pitches by
    // 30, then yaws by 40. Three different angles make a swapped order visible.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                          Quaternion::AngleAxis(50, Vector3::forward);
    ExpectSameRotation(composed, q);
}

TEST(QuaternionTest, EulerAnglesRoundTripInto0To360) {
    // Keep x within 0..90 or 270..360 when adding rows. An x of 100 would come back as another
    // triple for the same rotation, for example (100, 0, 0) as (80, 180, 180), and the last check
    // in the loop would fail.
    const Vector3 cases[] = {
        {0, 0, 0},     {10, 20, 30},   {350, 10, 200}, {80, 300, 45}, {271, 15, 359},
        {0, 90, 0},    {45, 0, 0},     {0, 0, 180},    {89, 10, 20},  {300, 250, 100},
    };
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            // The range is half open, so a full turn has to read as 0 and tiny negative rounding
            // must not surface as 360.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(e), Quaternion::Euler(back));
        // Within the principal range of x (0..90 or 270..360) the angles come back as given.
        ExpectNear(e, back, 2e-3f);
    }
}

TEST(QuaternionTest, EulerAnglesNormalisesNegativeAndLargeInput) {
    ExpectNear(Vector3(0, 270, 0), Quaternion::Euler(0, -90, 0).EulerAngles(), 1e-3f);
    ExpectNear(Vector3(0, 30, 0), Quaternion::Euler(0, 390, 0).EulerAngles(), 1e-3f);
    Vector3 identity = Quaternion::identity.EulerAngles();
    EXPECT_EQ(0.0f, identity.x);
    // Negative zero compares equal to 0.0f, so only the sign bit can show that x came back as
    // plain zero.
    EXPECT_FALSE(std::signbit(identity.x));
    EXPECT_EQ(0.0f, identity.y);
    EXPECT_EQ(0.0f, identity.z);
}

TEST(QuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    // With x at 90 or -90, y and z turn about the same line and only their combination is fixed.
    // The test therefore compares the rebuilt rotation, not the individual angles, and checks only
    // x directly, with -90 reading as 270.
    for (const Vector3& e : {Vector3(90, 30, 40), Vector3(-90, 10, 70)}) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        ExpectSameRotation(q, Quaternion::Euler(back));
        EXPECT_NEAR(e.x < 0 ? 270.0f : 90.0f, back.x, 1e-2f);
    }
}

TEST(QuaternionTest, LookRotation) {
    ExpectSameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(Vector3::right));
    ExpectSameRotation(Quaternion::identity, Quaternion::LookRotation(Vector3::forward));
    ExpectSameRotation(Quaternion::Euler(0, 180, 0), Quaternion::LookRotation(Vector3::back));
    // The direction (0, 1, 1) rises by 45 degrees, and since positive pitch looks down the
    // matching x is -45.
    ExpectSameRotation(Quaternion::Euler(-45, 0, 0), Quaternion::LookRotation(Vector3(0, 1, 1)));

    // Any direction and up: +z maps to the direction, +y stays in the plane of direction and up.
    const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.2f}, {0.3f, 0, -2}};
    const Vector3 ups[] = {Vector3::up, {1, 1, 0}, {0, 0, 1}};
    for (const Vector3& d : directions) {
        for (const Vector3& up : ups) {
            // A parallel up and direction span no plane, so the two checks on the new up vector
            // would have nothing to measure against.
            if (Vector3::Cross(up, d).sqrMagnitude() < 1e-6f) continue;
            Quaternion q = Quaternion::LookRotation(d, up);
            ExpectNear(d.normalized(), q * Vector3::forward);
            Vector3 newUp = q * Vector3::up;
            // The cross product is the normal of the plane through direction and up, so a zero dot
            // product means the new up lies in that plane.
            EXPECT_NEAR(0.0f, Vector3::Dot(newUp, Vector3::Cross(d, up).normalized()), 1e-4f);
            // The plane check alone would also accept an upside-down result; a positive dot
            // product rules that out.
            EXPECT_GT(Vector3::Dot(newUp, up), 0.0f);
        }
    }
}

TEST(QuaternionTest, LookRotationDegenerateInput) {
    // A zero vector has no direction to look along, and identity is the defined answer.
    EXPECT_EQ(Quaternion::identity, Quaternion::LookRotation(Vector3::zero));
    // Up parallel to the direction: still looks along it.
    ExpectNear(Vector3::up, Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward);
    ExpectNear(Vector3::down, Quaternion::LookRotation(Vector3::down) * Vector3::forward);
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // The rows with opposite vectors have no unique rotation axis, since any perpendicular one
    // does the job. That is why the loop checks the mapped vector and the angle instead of a fixed
    // quaternion. Lengths are irrelevant, as the row with up times 5 shows.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},  {Vector3(1, 2, 3), Vector3(-3, 0, 1)},
        {Vector3::up, Vector3::up * 5.0f},   {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},     {Vector3(1, 1, 0), Vector3(-1, -1, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(c.to.normalized(), q * c.from.normalized());
        // The rotation's own angle must equal the angle between the vectors; an added twist about
        // the target would still map the vector correctly but make this angle larger.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), Quaternion::Angle(Quaternion::identity, q), 1e-2f);
    }
    EXPECT_EQ(Quaternion::identity, Quaternion::FromToRotation(Vector3::zero, Vector3::up));
}

TEST(QuaternionTest, AngleAxisInverseAndProduct) {
    Quaternion q = Quaternion::AngleAxis(90, Vector3::up);
    ExpectNear(Vector3::right, q * Vector3::forward);
    ExpectNear(Vector3::forward, Quaternion::Inverse(q) * Vector3::right);
    ExpectSameRotation(Quaternion::identity, q * Quaternion::Inverse(q));
    ExpectSameRotation(Quaternion::AngleAxis(180, Vector3::up), q * q);
    // Without an axis there is nothing to turn about, so the 45 degrees are dropped and identity
    // is returned.
    EXPECT_EQ(Quaternion::identity, Quaternion::AngleAxis(45, Vector3::zero));

    float angle = 0;
    Vector3 axis;
    // The axis has length 2 on the way in and must come out as a unit vector, with the angle still
    // 30. Both results are written through reference parameters.
    Quaternion::AngleAxis(30, Vector3(0, 0, 2)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(30.0f, angle, 1e-3f);
    ExpectNear(Vector3::forward, axis);
}

TEST(QuaternionTest, AngleIsSmallestAndPrecise) {
    EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 1e-3f);
    // A yaw of 270 is the same as -90, and the angle reported is the shorter way round.
    EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 1e-3f);
    // For 0.05 degrees the cosine of the half angle is about 1 - 9.5e-8, close to the spacing of
    // floats below 1. Taking acos of a float dot product would miss by more than the 1e-3 allowed
    // here.
    EXPECT_NEAR(0.05f, Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.05f, 0, 0)), 1e-3f);
    EXPECT_EQ(0.0f, Quaternion::Angle(Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30)));
}

TEST(QuaternionTest, InterpolationTakesTheShortWay) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Slerp(a, b, 0.5f));
    ExpectSameRotation(b, Quaternion::Slerp(a, b, 2.0f));  // clamped
    // Unclamped, t = 2 continues past b by the same 90 degrees, ending at 180.
    ExpectSameRotation(Quaternion::Euler(0, 180, 0), Quaternion::SlerpUnclamped(a, b, 2.0f));
    ExpectSameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Lerp(a, b, 0.5f));
    // b with the other sign is the same rotation: still the 45-degree midpoint.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and negB is negative. Blending without flipping one sign would take the
    // long way and give a yaw of -135 at the midpoint.
    ExpectSameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Slerp(a, negB, 0.5f));
    ExpectSameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Lerp(a, negB, 0.5f));
    // Nearly equal rotations still interpolate.
    ExpectSameRotation(Quaternion::Euler(0, 10.01f, 0),
                       Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.02f, 0), 0.5f));
}

TEST(QuaternionTest, RotateTowards) {
    Quaternion from = Quaternion::identity;
    Quaternion to = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Euler(0, 30, 0), Quaternion::RotateTowards(from, to, 30));
    ExpectSameRotation(to, Quaternion::RotateTowards(from, to, 120));  // no overshoot
    // Start and target coincide, so the angle between them is zero and no fraction of it can be
    // formed by dividing.
    ExpectSameRotation(to, Quaternion::RotateTowards(to, to, 5));
}

TEST(QuaternionTest, NormalizeAndEquality) {
    // The length is the square root of 8, so y and w both become about 0.7071, the sine and cosine
    // of 45 degrees, which is a yaw of 90.
    Quaternion q(0, 2, 0, 2);
    q.Normalize();
    ExpectSameRotation(Quaternion::Euler(0, 90, 0), q);
    EXPECT_EQ(Quaternion::identity, Quaternion::Normalize(Quaternion(0, 0, 0, 0)));
    EXPECT_EQ(Quaternion::Euler(0, 90, 0), q);
    // Equality has some tolerance but must still separate rotations one degree apart, whose dot
    // product is about 0.99996.
    EXPECT_NE(Quaternion::Euler(0, 91, 0), q);
}

TEST(Matrix4x4Test, TRSTransformsPointsAndVectors) {
    // Scale applies first, then rotation, then translation: forward becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 2, 3). MultiplyVector leaves out the last step, and the determinant is the
    // product of the scales, 8.
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    ExpectNear(Vector3(3, 2, 3), m.MultiplyPoint3x4(Vector3::forward));
    ExpectNear(Vector3(3, 2, 3), m.MultiplyPoint(Vector3::forward));
    ExpectNear(Vector3(2, 0, 0), m.MultiplyVector(Vector3::forward));
    ExpectNear(Vector3(1, 2, 3), m.GetPosition());
    Vector4 p = m * Vector4(0, 0, 1, 1);
    ExpectNear(Vector3(3, 2, 3), p.ToVector3());
    EXPECT_FLOAT_EQ(1.0f, p.w);
    EXPECT_NEAR(8.0f, m.determinant(), 1e-4f);
}

TEST(Matrix4x4Test, ProductAppliesRightOperandFirst) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 0, 0));
    Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // Rotating first gives (1, 0, 0), then the shift makes it (6, 0, 0). In the other order the
    // shifted point (5, 0, 1) is rotated, which gives (1, 0, -5).
    ExpectNear(Vector3(6, 0, 0), (t * r).MultiplyPoint(Vector3::forward));
    ExpectNear(Vector3(1, 0, -5), (r * t).MultiplyPoint(Vector3::forward));
    EXPECT_EQ(t, t * Matrix4x4::identity);
}

TEST(Matrix4x4Test, InverseUndoesTheTransform) {
    // Unequal scales matter here: a transpose would invert a pure rotation but not this matrix.
    Matrix4x4 m = Matrix4x4::TRS(Vector3(-3, 7, 2), Quaternion::Euler(20, 130, -40), Vector3(0.5f, 2, 3));
    Matrix4x4 inv = m.inverse();
    ExpectNear(Vector3(4, 5, 6), inv.MultiplyPoint3x4(m.MultiplyPoint3x4(Vector3(4, 5, 6))), 1e-3f);
    Matrix4x4 product = m * inv;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(row == col ? 1.0f : 0.0f, product.Get(row, col), 1e-5f);
    // A scale of 0 on y makes the matrix singular; the inverse is reported as the zero matrix, not
    // as an exception.
    EXPECT_EQ(Matrix4x4::zero, Matrix4x4::Inverse(Matrix4x4::Scale(Vector3(1, 0, 1))));
}

TEST(Matrix4x4Test, CellsRowsColumnsAndTranspose) {
    Matrix4x4 m;
    // Indices start at zero and the row comes first, so m12 is the third value of row 1, and
    // Set(3, 0) reaches m30, which is the w of column 0.
    m.SetRow(1, Vector4(1, 2, 3, 4));
    EXPECT_EQ(3.0f, m.m12);
    EXPECT_EQ(Vector4(1, 2, 3, 4), m.GetRow(1));
    EXPECT_EQ(Vector4(1, 2, 3, 4), m.transpose().GetColumn(1));
    m.Set(3, 0, 9);
    EXPECT_EQ(9.0f, m.m30);
    EXPECT_EQ(9.0f, m.GetColumn(0).w);
    EXPECT_THROW(m.Get(4, 0), std::out_of_range);
    EXPECT_THROW(m.SetColumn(-1, Vector4()), std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
}
