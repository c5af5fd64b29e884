/*
 * Provides a four-float value type whose length, dot product and comparison treat w like the other
 * three components. Its operations are defined in this header. Lerp goes through LerpUnclamped,
 * while Distance, MoveTowards and equality start from a subtraction. Length tests come before the
 * divisions in normalized, MoveTowards and Project.
 */
#pragma once

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector3.h"

namespace vornel {

// A 4D vector (homogeneous points, shader parameters).
struct Vector4 {
    using IsValueType = void;

    // Used as a length by normalized and squared by equality, so vectors that differ only in w by
    // more than this are unequal.
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Left-out components are zero: Vector4(1, 2) is (1, 2, 0, 0).
    constexpr Vector4(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which in homogeneous coordinates marks a direction; pass 1 for a point that
    // translation should move.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static const Vector4 zero;
    static const Vector4 one;

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length copy; zero when the vector is too short to have a direction.
    Vector4 normalized() const {
        float mag = magnitude();
        // The length includes w: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8).
        return mag > kEpsilon ? *this / mag : Vector4();
    }
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ, float newW) { *this = Vector4(newX, newY, newZ, newW); }
    // Drops w without dividing by it, so (2, 4, 6, 2) gives (2, 4, 6).
    constexpr Vector3 ToVector3() const { return {x, y, z}; }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float d) const { return {x * d, y * d, z * d, w * d}; }
    constexpr Vector4 operator/(float d) const { return {x / d, y / d, z / d, w / d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& v) { return v * d; }
    Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    Vector4& operator*=(float d) { return *this = *this * d; }
    Vector4& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5.
    friend bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < kEpsilon * kEpsilon; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, MathUtil::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // t may lie outside 0..1 and then extrapolates; Lerp limits it before calling here.
        return a + (b - a) * t;
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 to = target - current;
        float sqrDist = to.sqrMagnitude();
        // The zero test avoids dividing by zero below, and the sign test keeps a negative step
        // from passing as a reach once squared.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From zero to (0, 0, 0, 10) with a step of 4, this gives (0, 0, 0, 4).
        return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    static Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        float sqrMag = Dot(onNormal, onNormal);
        // Dividing by the squared length means onNormal need not be normalized; one too short
        // gives zero instead of a huge quotient.
        return sqrMag < MathUtil::Epsilon ? Vector4() : onNormal * (Dot(v, onNormal) / sqrMag);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Works per component, so the result can mix both inputs; a NaN component yields to the other
    // operand's number.
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z), std::fmin(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z), std::fmax(a.w, b.w)};
    }
};

// Defined after the struct because a constexpr object needs the complete type.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace vornel
