/*
 * Stores and looks up strings by key and hands dictionary texts to the installed parser.
 */
#include "platform/framework/LocalizationDictionary.h"

#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

bool LocalizationDictionary::HasRawString(const std::string& key) const { return strings_.count(key) != 0; }

std::string LocalizationDictionary::GetRawString(const std::string& key) const {
    auto it = strings_.find(key);
    // A missing "menu.start" comes back as "<NoKey>menu.start".
    if (it == strings_.end()) return NoKeyMarker + key;
    return it->second;
}

bool LocalizationDictionary::AddRawString(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    // emplace leaves an existing entry alone, so changing a value takes RemoveRawString first.
    return strings_.emplace(key, value).second;
}

bool LocalizationDictionary::RemoveRawString(const std::string& key) { return strings_.erase(key) != 0; }

bool LocalizationDictionary::ParseDictionary(const std::string& text, std::shared_ptr<Object> userData) {
    if (!parser_) {
        FrameworkLog::Warning("Localization dictionary parser is not set.");
        return false;
    }
    // The result is the parser's own. Pairs it added before returning false stay in the
    // dictionary.
    return parser_(text, std::move(userData));
}

}  // namespace vornel::fw
