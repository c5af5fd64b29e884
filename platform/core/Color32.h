#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"

namespace vornel {

// An RGBA colour with one byte per channel.
struct Color32 {
    using IsValueType = void;

    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to 0..1, times 255, rounded to the nearest byte.
    static Color32 FromColor(const Color& c);
    // Each channel divided by 255.
    Color ToColor() const;

    // "#rrggbbaa" in lower-case hex digits.
    std::string ToHtmlRGBA() const;
    // "#rrggbb" in lower-case hex digits.
    std::string ToHtmlRGB() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

    // Channels interpolated as floats and truncated, t clamped to 0..1.
    static Color32 Lerp(const Color32& x, const Color32& y, float t);
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t);
};

}  // namespace vornel
