#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Object.h"

namespace vornel::fw {

// Raw strings of the current language by key. The parse step that reads a dictionary asset is
// supplied by the game (SetDictionaryParser) and adds its pairs with AddRawString.
class LocalizationDictionary {
public:
    using DictionaryParser = std::function<bool(const std::string& text, std::shared_ptr<Object> userData)>;

    // Shown in place of a missing key, followed by the key, so a missing text is visible on screen.
    static constexpr const char* NoKeyMarker = "<NoKey>";

    const std::string& Language() const { return language_; }
    void SetLanguage(std::string language) { language_ = std::move(language); }

    int Count() const { return static_cast<int>(strings_.size()); }
    bool HasRawString(const std::string& key) const;
    // The value, or "<NoKey>" followed by the key when the key is absent.
    std::string GetRawString(const std::string& key) const;
    // False, keeping the first value, when the key exists already; false for an empty key.
    bool AddRawString(const std::string& key, const std::string& value);
    bool RemoveRawString(const std::string& key);
    void RemoveAllRawStrings() { strings_.clear(); }

    void SetDictionaryParser(DictionaryParser parser) { parser_ = std::move(parser); }
    bool HasDictionaryParser() const { return static_cast<bool>(parser_); }
    // Runs the parser on a dictionary text; false with a warning when no parser is set.
    bool ParseDictionary(const std::string& text, std::shared_ptr<Object> userData = nullptr);

private:
    std::string language_;
    std::unordered_map<std::string, std::string> strings_;
    DictionaryParser parser_;
};

}  // namespace vornel::fw
