/*
 * Implements the Vector3 operations that take square roots, divide or carry a velocity. Lengths
 * are tested before they are divided by, so a zero vector gives a defined result. SmoothDamp is
 * the one function with state between calls: the caller keeps currentVelocity and passes it back
 * the next time.
 */
#include "platform/core/Vector3.h"

namespace vornel {

Vector3 Vector3::normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqrDist = to.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From zero to (3, 4, 0) with a step of 2, 25 exceeds 4 and the result is (1.2, 1.6, 0).
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns here.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Caps the gap to close: maxSpeed 10 and smoothTime 0.5 allow 5 units, and clampedTarget moves
    // nearer to match.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    // temp needs the old velocity, so it must be computed before this overwrite.
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        // Without this the next call would start with speed that carries it past target.
        currentVelocity = zero;
    }
    return output;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float cosine = MathUtil::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * MathUtil::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * MathUtil::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < MathUtil::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // With no usable normal nothing is removed, whereas Project returns zero.
    if (sqrMag < MathUtil::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

}  // namespace vornel
