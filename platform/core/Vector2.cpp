/*
 * Holds the Vector2 operations that rest on a square root or an arc cosine, with tests on the
 * length ahead of the divisions.
 */
#include "platform/core/Vector2.h"

namespace vornel {

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero;
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqrDist = to.sqrMagnitude();
    // Squaring would hide the sign of a negative step, so it is tested first; such a step moves
    // away from target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float cosine = MathUtil::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * MathUtil::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The cross product gives the sign: (1, 0) to (0, 1) has 1, so +90.
    return Angle(from, to) * MathUtil::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

}  // namespace vornel
