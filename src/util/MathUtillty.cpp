/*
 * Formats byte counts, computes points along rotated directions and builds random strings. Sizes
 * pass through two private text helpers, one for the shortest form and one for three fixed
 * decimals. Random strings are made in steps: build the character set, draw a seed from the
 * system, then let the seeded function do the picking.
 */
#include "src/util/MathUtillty.h"

#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/core/Quaternion.h"
#include "platform/engine/Transform.h"

namespace vornel::game {

namespace {

// A power of two, so scaling a size changes only the exponent and adds no rounding.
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
    // Infinity and NaN have no decimal point, which the digit handling below relies on.
    if (!std::isfinite(value)) return ShortText(value);
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 40);
    if (ec != std::errc()) return ShortText(value);
    std::string digits(buffer, end);
    const std::size_t point = digits.find('.');
    // The fourth decimal decides: 1.0625 has a 5 there, so the kept 1.062 becomes 1.063.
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
            // A 9 turns to 0 and the carry moves on. Digits 9.9996 are cut to 9.999, become 0.000,
            // and the inserted 1 gives 10.000.
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    // A negative value that rounds to zero is written without a minus sign: -0.0001 gives 0.000.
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
    // Tests the already scaled value: 3145728 bytes become 3072, then 3.000MB. Exactly 1048576
    // bytes become 1024, which is not above the limit, and stay 1024.000KB.
    if (value > 1024) {
        value *= kPerKilo;
        text = ThreeDecimals(value) + "MB";
    }
    return text;
}

Vector3 MathUtillty::GetDirectionPoint(const Vector3& start, const Vector3& angles, float distance) {
    return start + Quaternion::Euler(angles) * Vector3::forward * distance;
}

Vector3 MathUtillty::GetDirectionDistance(const std::shared_ptr<Transform>& transform, const Vector3& direction,
                                          float distance) {
    if (IsNull(transform)) return Vector3::zero;
    // Normalizing first means the length of direction has no effect on the distance.
    return transform->Position() + Quaternion::Euler(transform->EulerAngles()) * (direction.normalized() * distance);
}

std::string MathUtillty::RandomCharacterSet(bool useNum, bool useLow, bool useUpp, bool useSpe,
                                            const std::string& custom) {
    // Repeated characters are kept and weigh more: custom "0" with digits makes 0 two of eleven
    // entries.
    std::string set = custom;
    if (useNum) set += "0123456789";
    if (useLow) set += "abcdefghijklmnopqrstuvwxyz";
    if (useUpp) set += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (useSpe)
        for (char c = 0x21; c <= 0x7E; ++c)
            if (!std::isalnum(static_cast<unsigned char>(c))) set += c;
    return set;
}

std::optional<std::string> MathUtillty::RandomString(std::uint32_t seed, std::int32_t length,
                                                     const std::string& set) {
    // Tested before the set, so a length of 0 with an empty set gives none and does not throw.
    if (length <= 0) return std::nullopt;
    if (set.empty()) throw std::invalid_argument("GetRandomString needs a non-empty character set");
    std::mt19937 generator(seed);
    // Both bounds are inclusive, hence size - 1; for an empty set that would wrap around, which
    // the check above prevents.
    std::uniform_int_distribution<std::size_t> pick(0, set.size() - 1);
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) out += set[pick(generator)];
    return out;
}

std::optional<std::string> MathUtillty::GetRandomString(std::int32_t length, bool useNum, bool useLow, bool useUpp,
                                                        bool useSpe, const std::string& custom) {
    const std::string set = RandomCharacterSet(useNum, useLow, useUpp, useSpe, custom);
    // Both checks are made here as well, so no random bytes are drawn for a call that cannot
    // produce text.
    if (length <= 0) return std::nullopt;
    if (set.empty()) throw std::invalid_argument("GetRandomString needs a non-empty character set");
    std::uint32_t seed = 0;
    ssize_t got = -1;
    do {
        got = getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof seed))
        throw std::runtime_error(std::string("GetRandomString: no system random bytes: ") + std::strerror(errno));
    return RandomString(seed, length, set);
}

}  // namespace vornel::game
