/*
 * Provides a two-float value type with arithmetic, comparison and geometry helpers. Short formulas
 * are inline, while the guarded ones live in the source file. Distance and equality build on
 * subtraction and the length functions, and Lerp on LerpUnclamped. Operations return new vectors,
 * except Set, Normalize and the compound assignments, which change the vector they are called on.
 */
#pragma once

#include <cmath>

#include "platform/core/MathUtil.h"

namespace vornel {

// A 2D vector or point, y up.
struct Vector2 {
    using IsValueType = void;

    // Bounds both normalized, which gives zero at or below this length, and equality. Equality is
    // thus not transitive: x values 0, 0.8e-5 and 1.6e-5 match their neighbours, but the two ends
    // differ.
    static constexpr float kEpsilon = 1e-5f;
    // Angle compares this with the product of the two lengths, not with one length.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, as the type is still incomplete; the constexpr definitions follow the
    // struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit length copy; zero when the vector is too short to have a direction.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float d) const { return {x * d, y * d}; }
    constexpr Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    // The divisor is not tested here; normalized, MoveTowards and ClampMagnitude rule out a zero
    // length first.
    constexpr Vector2 operator/(float d) const { return {x / d, y / d}; }
    constexpr Vector2 operator/(const Vector2& o) const { return {x / o.x, y / o.y}; }
    friend constexpr Vector2 operator*(float d, const Vector2& v) { return v * d; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float d) { return *this = *this * d; }
    Vector2& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5.
    friend bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, MathUtil::Clamp01(t));
    }
    // t is not limited: t = 2 from (0, 0) to (1, 0) gives (2, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive counter-clockwise from `from` to `to`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // The normal must have unit length. (1, -1) on (0, 1) has dot -1 and gives (1, 1); a normal of
    // (0, 2) would give (1, 7).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        return normal * (-2.0f * Dot(normal, direction)) + direction;
    }
    // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // When one operand is NaN, fmin and fmax return the other.
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
};

// Being inline, these can sit in a header that many source files include and still be one object
// each.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace vornel
