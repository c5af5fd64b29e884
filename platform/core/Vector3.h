/*
 * Provides a three-float value type with arithmetic, comparison and geometry helpers, on the same
 * pattern as Vector2. Short formulas are inline, and the longer guarded ones are defined in the
 * source file. Results are mostly new vectors; Set, the member Normalize and the compound
 * assignments change their own vector, and SmoothDamp writes through its velocity argument. The
 * left-handed axes matter to Cross, and through it to the sign of SignedAngle.
 */
#pragma once

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector2.h"

namespace vornel {

// A 3D vector or point in left-handed coordinates: x right, y up, z forward.
struct Vector3 {
    using IsValueType = void;

    // normalized needs a length above this, and equality compares the squared distance with its
    // square.
    static constexpr float kEpsilon = 1e-5f;
    // The floor in Angle for the product of both lengths; below it the angle is 0.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so Vector3(1, 2) is (1, 2, 0).
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being explicit, this keeps a Vector2 from silently widening where a Vector3 is expected.
    constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit length copy; zero when the vector is too short to have a direction.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    // Drops z: (1, 2, 3) becomes (1, 2).
    constexpr Vector2 ToVector2() const { return {x, y}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float d) const { return {x * d, y * d, z * d}; }
    constexpr Vector3 operator/(float d) const { return {x / d, y / d, z / d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& v) { return v * d; }
    // The result is complete before it is assigned, so the operand may be the vector itself.
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float d) { return *this = *this * d; }
    Vector3& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5.
    friend bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(up, forward) is right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // The order of operands matters: swapping a and b negates the result. Parallel vectors
        // give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    // Returns a copy, unlike the member of the same name, which changes its vector.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Limiting t first keeps the result on the segment from a to b.
        return LerpUnclamped(a, b, MathUtil::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // With t = 1.5 the result lies half the distance beyond b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Critically damped approach of target; deltaTime of zero or less leaves everything unchanged.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed as the rotation about axis that turns `from` towards `to`
    // (forward to right about up is +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The part of v along onNormal, which need not have unit length: (3, 4, 0) on (2, 0, 0) scales
    // by 6 / 4 = 1.5 and gives (3, 0, 0).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // What is left of v without its part along planeNormal: (3, 4, 0) with up gives (3, 0, 0).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Takes away twice the part along normal, which is right only for a unit normal: (1, -1, 0) on
    // up gives (1, 1, 0).
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return normal * (-2.0f * Dot(normal, direction)) + direction;
    }
    // Only shortens: (3, 4, 0) limited to 2.5 gives (1.5, 2, 0), and a vector within the limit
    // comes back as it is.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // The operators here take a number, not a second vector, so the component-wise product needs
    // this call.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Chosen per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give
    // (1, 3, 0).
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace vornel
