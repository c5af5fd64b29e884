/*
 * Converts between float and byte colours, formats bytes as hex text and interpolates them.
 * FromColor rounds through ToByte, while both Lerp forms truncate through LerpByte.
 */
#include "platform/core/Color32.h"

#include <cmath>
#include <cstdio>

namespace vornel {

namespace {

std::uint8_t ToByte(float channel) {
    // NaN reads as 0.
    float scaled = (channel >= 0.0f ? MathUtil::Clamp01(channel) : 0.0f) * 255.0f;
    // lround takes halves away from zero, so 0.5 becomes 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(scaled));
}

std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
    float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
    // The clamp keeps the cast in range when an unclamped t overshoots. The cast drops the
    // fraction: 0 to 255 at t = 0.5 gives 127.
    return static_cast<std::uint8_t>(MathUtil::Clamp(v, 0.0f, 255.0f));
}

std::string Hex(std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::uint8_t* a) {
    // Room for '#', eight digits and the terminator.
    char text[10];
    // A null alpha pointer selects the six-digit form.
    if (a)
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", r, g, b, *a);
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    return text;
}

}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

std::string Color32::ToHtmlRGBA() const { return Hex(r, g, b, &a); }

std::string Color32::ToHtmlRGB() const { return Hex(r, g, b, nullptr); }

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, MathUtil::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

}  // namespace vornel
