/*
 * Builds rotations from angles, axes and directions, converts them back, and blends between them.
 * Most paths meet in Normalize, which turns a quaternion of nearly zero length into identity, so
 * callers get a usable rotation from degenerate input. Much of the trigonometry runs in double and
 * is narrowed to float at the end. Euler and EulerAngles share one axis order and must change
 * together.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

namespace vornel {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Degrees in [0, 360); also turns -0 into 0.
float NormalizeDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360 as a
    // float, which must read as 0.
    if (f >= 360.0f) f -= 360.0f;
    return f + 0.0f;
}

// Quaternion of the rotation whose matrix has the columns x, y and z (orthonormal).
Quaternion FromBasis(const double x[3], const double y[3], const double z[3]) {
    double m00 = x[0], m10 = x[1], m20 = x[2];
    double m01 = y[0], m11 = y[1], m21 = y[2];
    double m02 = z[0], m12 = z[1], m22 = z[2];
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Each branch divides by s, four times one component, and is chosen so that this component is
    // not close to zero. Identity has trace 3, so s = 4 and qw = 1. A half turn about x has trace
    // -1 and takes the next branch, where s = 4 gives qx = 1 and qw = 0.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                                            static_cast<float>(qw)));
}

// out must not be the same array as a or b, since its first cells are written while the inputs are
// still being read.
void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Returns false and leaves v as it was when it is too short to have a reliable direction; callers
// then choose their own fallback.
bool NormalizeInPlace(double v[3]) {
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < 1e-6) return false;
    for (int i = 0; i < 3; ++i) v[i] /= len;
    return true;
}

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // The rightmost turn applies first: z, then x, then y.
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double a[3] = {axis.x, axis.y, axis.z};
    if (!NormalizeInPlace(a)) return identity;
    // A quaternion stores half the angle: 90 degrees about up gives sin and cos of 45 degrees, so
    // (0, 0.7071, 0, 0.7071).
    double half = static_cast<double>(angle) / kRadToDeg * 0.5;
    double s = std::sin(half);
    return {static_cast<float>(a[0] * s), static_cast<float>(a[1] * s), static_cast<float>(a[2] * s),
            static_cast<float>(std::cos(half))};
}

Vector3 Quaternion::EulerAngles() const {
    double n = std::sqrt(static_cast<double>(Dot(*this, *this)));
    if (n < kEpsilon) return Vector3::zero;
    // The matrix formulas below hold only for a unit quaternion.
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // The matrix is Ry * Rx * Rz: m12 = -sin(x), and |cos(x)| is the length of (m02, m22).
    double cosX = std::sqrt(m02 * m02 + m22 * m22);
    // cosX is never negative, so x stays within -90 to 90 degrees before wrapping; a pitch of -30
    // is returned as 330.
    double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-5) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {NormalizeDegrees(ax * kRadToDeg), NormalizeDegrees(ay * kRadToDeg), NormalizeDegrees(az * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding can push w slightly past 1, where acos would return NaN.
    double qw = MathUtil::Clamp(q.w, -1.0f, 1.0f);
    angle = static_cast<float>(2.0 * std::acos(qw) * kRadToDeg);
    double s = std::sqrt(1.0 - qw * qw);
    // s is the sine of the half angle. Near zero the axis cannot be recovered, so an arbitrary one
    // is returned.
    if (s < 1e-6) {
        axis = Vector3::right;
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    double z[3] = {forward.x, forward.y, forward.z};
    if (!NormalizeInPlace(z)) return identity;
    double u[3] = {up.x, up.y, up.z};
    double x[3];
    // The side axis comes first and y is rebuilt from it, so forward is kept exactly and up is
    // only a hint. This fails when up is zero or parallel to forward.
    Cross(u, z, x);
    // No usable up: any rotation that looks along forward will do.
    if (!NormalizeInPlace(x)) return FromToRotation(Vector3::forward, forward);
    double y[3];
    Cross(z, x, y);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = from.normalized();
    Vector3 t = to.normalized();
    if (f == Vector3::zero || t == Vector3::zero) return identity;
    float d = Vector3::Dot(f, t);
    if (d >= 1.0f - kEpsilon) return identity;
    // For opposite directions the cross product vanishes, so a half turn about any perpendicular
    // axis is used. Up replaces right when f itself lies along right.
    if (d <= -1.0f + kEpsilon) {
        Vector3 axis = Vector3::Cross(Vector3::right, f);
        if (axis.sqrMagnitude() < kEpsilon) axis = Vector3::Cross(Vector3::up, f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // s is twice the cosine of the half angle. Perpendicular inputs give d = 0 and s = 1.414, so w
    // = 0.707, a 90 degree turn.
    float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize(Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    Quaternion conjugate(-q.x, -q.y, -q.z, q.w);
    float n = Dot(q, q);
    // True only for a squared length of 0, where the division below would fail.
    if (n < MathUtil::Epsilon) return conjugate;
    return Scaled(conjugate, 1.0f / n);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < kEpsilon) return identity;
    return Scaled(q, 1.0f / mag);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative rotation, from atan2 so that small angles keep their precision.
    Quaternion r = Normalize(Inverse(Normalize(a)) * Normalize(b));
    double v = std::sqrt(static_cast<double>(r.x) * r.x + static_cast<double>(r.y) * r.y +
                         static_cast<double>(r.z) * r.z);
    // The absolute value treats q and -q as the same rotation, so the result lies between 0 and
    // 180.
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(static_cast<double>(r.w))) * kRadToDeg);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // b and -b are the same rotation; flipping the sign takes the shorter way round.
    Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(end, t)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, MathUtil::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    double cosine = Dot(from, to);
    if (cosine < 0.0) {
        to = Scaled(to, -1.0f);
        cosine = -cosine;
    }
    // Nearly the same rotation: the arc is a line.
    if (cosine > 0.9995) return LerpUnclamped(from, to, t);
    double theta = std::acos(cosine);
    double sine = std::sin(theta);
    // The weights keep the turning speed even: at t = 0.5 with theta at 60 degrees both are 0.5 /
    // 0.866 = 0.577.
    float wa = static_cast<float>(std::sin((1.0 - t) * theta) / sine);
    float wb = static_cast<float>(std::sin(t * theta) / sine);
    return Normalize(Sum(Scaled(from, wa), Scaled(to, wb)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // The cap at 1 prevents overshoot: 90 degrees apart with a delta of 30 gives t = 1/3. A
    // negative delta gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace vornel
