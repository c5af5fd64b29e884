#include "src/util/MathUtillty.h"

#include <charconv>
#include <cmath>

namespace vornel::game {

namespace {

constexpr float kPerKilo = 0.0009765625f;  // 1 / 1024, exact

// The shortest text that reads back as the same float.
std::string ShortText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Three decimals, rounded half away from zero on the value's exact decimal expansion (a float above 1 has at most
// 23 binary, so 23 decimal, fraction digits; 40 keeps every digit).
std::string ThreeDecimals(float value) {
    if (!std::isfinite(value)) return ShortText(value);
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 40);
    if (ec != std::errc()) return ShortText(value);
    std::string digits(buffer, end);
    const std::size_t point = digits.find('.');
    const bool up = digits[point + 4] >= '5';
    digits.resize(point + 4);
    if (up) {
        // Carry from the last kept digit leftwards, over the point.
        std::size_t i = digits.size();
        while (i-- > 0) {
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + digits;
}

}  // namespace

std::string MathUtillty::GetSizeString(float bytes) {
    float value = bytes;
    std::string text = ShortText(value) + "B";
    if (value > 1024) {
        value *= kPerKilo;
        text = ThreeDecimals(value) + "KB";
    }
    if (value > 1024) {
        value *= kPerKilo;
        text = ThreeDecimals(value) + "MB";
    }
    return text;
}

}  // namespace vornel::game
