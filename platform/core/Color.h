/*
 * Defines a float colour as a plain value with channel-wise arithmetic, interpolation and named
 * constants. Arithmetic does not clamp, so results may leave 0..1; clamping to that range happens
 * when the colour is turned into bytes for the HTML forms. Equality is borrowed from Vector4
 * through ToVector4.
 */
#pragma once

#include <string>

#include "platform/core/MathUtil.h"
#include "platform/core/Vector4.h"

namespace vornel {

// A linear RGBA colour with float channels, normally 0..1.
struct Color {
    using IsValueType = void;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Alpha starts at 0, so a default-constructed colour equals clear, whereas the constructor
    // with three channels gives an opaque one.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color clear;
    static const Color gray;
    static const Color grey;
    static const Color cyan;
    static const Color magenta;

    // The weights add up to 1, so white gives 1 and pure red gives 0.299. Alpha plays no part.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const {
        float m = r > g ? r : g;
        return m > b ? m : b;
    }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    static constexpr Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    // "#rrggbbaa" in lower-case hex digits of the channels as bytes, e.g. "#ffeb04ff" for yellow.
    std::string ToHtmlRGBA() const;
    // "#rrggbb" likewise.
    std::string ToHtmlRGB() const;

    // Alpha is combined like the other channels in all these operators: white plus white has alpha
    // 2, and white times 0.5 is also half transparent.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float d) const { return {r * d, g * d, b * d, a * d}; }
    constexpr Color operator/(float d) const { return {r / d, g / d, b / d, a / d}; }
    friend constexpr Color operator*(float d, const Color& c) { return c * d; }
    // Equal when closer than 1e-5 as 4D vectors.
    friend bool operator==(const Color& x, const Color& y) { return x.ToVector4() == y.ToVector4(); }

    // With t clamped, 1.5 gives y and -1 gives x.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, MathUtil::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: from black to white with t = 1.5, the red channel becomes 0 +
    // (1 - 0) * 1.5 = 1.5.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Green is 235/255 and blue is 4/255, so this is not the pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace vornel
