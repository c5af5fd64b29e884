#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace vornel::ui {

// The key=value properties of one line of a package description, checked by the parser: enum words are stored as
// their numbers, so every getter reads a value the parser accepted. A key may have variants per language branch
// ("text@English"): while the branch (UiPackage::Branch) is set, the variant for it wins.
class PropertySet {
public:
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    bool Has(const std::string& key) const { return Find(key) != nullptr; }
    // The value for the current branch; null when the key is absent.
    const std::string* Find(const std::string& key) const;
    const std::map<std::string, std::string>& Values() const { return values_; }

    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    double GetDouble(const std::string& key, double fallback = 0) const;
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    Color GetColor(const std::string& key, const Color& fallback = Color::black) const;
    Vector2 GetVector2(const std::string& key, const Vector2& fallback = Vector2::zero) const;
    template <class E>
    E GetEnum(const std::string& key, E fallback) const {
        return static_cast<E>(GetInt(key, static_cast<std::int32_t>(fallback)));
    }

    // Value syntax shared with the parser; nullopt when the text is not of the kind.
    static std::optional<double> ParseNumber(const std::string& text);
    static std::optional<bool> ParseBool(const std::string& text);
    // "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> ParseColor(const std::string& text);
    // "x,y".
    static std::optional<Vector2> ParseVector2(const std::string& text);
    // "1,2,3" of whole numbers.
    static std::optional<std::vector<int>> ParseIntList(const std::string& text);

private:
    std::map<std::string, std::string> values_;
};

}  // namespace vornel::ui
