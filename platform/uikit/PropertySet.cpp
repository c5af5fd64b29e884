/*
 * Looks up the text stored under a key and turns it into a number, flag, color or vector on each
 * read. The getters ask Find first, which prefers the variant of the current language branch; all
 * but GetString then hand the text to the matching static parser. A missing key and a text the
 * parser rejects both end in the caller's fallback. The parsers take a text only as a whole, so
 * trailing characters make it invalid.
 */
#include "platform/uikit/PropertySet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/uikit/UiPackage.h"

namespace vornel::ui {

// With the branch "English", the key "text" is looked up as "text@English" first and as plain
// "text" when that variant is absent. The pointer refers into values_, so it must not outlive the
// set.
const std::string* PropertySet::Find(const std::string& key) const {
    if (const std::string& branch = UiPackage::Branch(); !branch.empty()) {
        auto variant = values_.find(key + "@" + branch);
        if (variant != values_.end()) return &variant->second;
    }
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string PropertySet::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* v = Find(key);
    return v ? *v : fallback;
}

float PropertySet::GetFloat(const std::string& key, float fallback) const {
    return static_cast<float>(GetDouble(key, fallback));
}

double PropertySet::GetDouble(const std::string& key, double fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    return ParseNumber(*v).value_or(fallback);
}

std::int32_t PropertySet::GetInt(const std::string& key, std::int32_t fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    auto n = ParseNumber(*v);
    // The text is read as a double, so a fraction is cut toward zero: "2.9" gives 2.
    return n ? static_cast<std::int32_t>(*n) : fallback;
}

bool PropertySet::GetBool(const std::string& key, bool fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    return ParseBool(*v).value_or(fallback);
}

Color PropertySet::GetColor(const std::string& key, const Color& fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    return ParseColor(*v).value_or(fallback);
}

Vector2 PropertySet::GetVector2(const std::string& key, const Vector2& fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    return ParseVector2(*v).value_or(fallback);
}

std::optional<double> PropertySet::ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no leading plus sign, so it is stepped over here.
    if (*begin == '+') ++begin;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars reads "inf" and "nan" as numbers, which isfinite turns away; the ptr check
    // rejects leftovers such as "12px".
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> PropertySet::ParseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<Color> PropertySet::ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters and four times for 9; with 7, alpha keeps its preset 1.
    // "#ff8000" gives 1, 128/255 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        if (ec != std::errc() || ptr != first + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<Vector2> PropertySet::ParseVector2(const std::string& text) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // The split is at the first comma, so "1,2,3" fails on its second part "2,3".
    auto x = ParseNumber(text.substr(0, comma));
    auto y = ParseNumber(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<std::vector<int>> PropertySet::ParseIntList(const std::string& text) {
    std::vector<int> out;
    std::size_t at = 0;
    // The bound includes text.size() so that a trailing comma still yields an empty last part,
    // which is rejected: "1,2," fails, and so does an empty text.
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
        out.push_back(value);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

}  // namespace vornel::ui
