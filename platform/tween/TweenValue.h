#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace vornel::tween {

// How a value tween mixes, offsets and measures its kind of value. Progress may leave 0..1 (back and elastic
// eases), so mixing does not clamp.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
};

// Integers mix as reals and round to the nearest, halves away from zero.
template <>
struct TweenValue<std::int32_t> {
    static std::int32_t Lerp(std::int32_t a, std::int32_t b, float t) {
        return static_cast<std::int32_t>(std::lround(a + (static_cast<double>(b) - a) * t));
    }
    static std::int32_t Add(std::int32_t a, std::int32_t b) { return a + b; }
    static float Distance(std::int32_t a, std::int32_t b) {
        return static_cast<float>(std::fabs(static_cast<double>(b) - a));
    }
};

template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static float Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static float Distance(const Color& a, const Color& b) { return (b.ToVector4() - a.ToVector4()).magnitude(); }
};

// Rotations take the shortest way; an offset turns further in the rotation's own frame; the distance is the
// angle in degrees.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static float Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
};

}  // namespace vornel::tween
