/*
 * Wraps one LocalizationDictionary as a framework component and forwards calls to it, so the
 * strings live as long as the component.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/LocalizationDictionary.h"

namespace vornel::fw {

// The framework's localization dictionary as a component.
class LocalizationComponent : public FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    const std::string& Language() const { return dictionary_.Language(); }
    // Changes the stored name and nothing else. Strings of the former language stay, and since
    // AddRawString keeps the first value, they win over new ones unless RemoveAllRawStrings runs
    // first.
    void SetLanguage(const std::string& language) { dictionary_.SetLanguage(language); }

    int Count() const { return dictionary_.Count(); }
    bool HasRawString(const std::string& key) const { return dictionary_.HasRawString(key); }
    std::string GetRawString(const std::string& key) const { return dictionary_.GetRawString(key); }
    bool AddRawString(const std::string& key, const std::string& value) { return dictionary_.AddRawString(key, value); }
    bool RemoveRawString(const std::string& key) { return dictionary_.RemoveRawString(key); }
    void RemoveAllRawStrings() { dictionary_.RemoveAllRawStrings(); }

    void SetDictionaryParser(LocalizationDictionary::DictionaryParser parser) {
        dictionary_.SetDictionaryParser(std::move(parser));
    }
    // Passes no user data, so the parser receives a null pointer.
    bool ParseDictionary(const std::string& text) { return dictionary_.ParseDictionary(text); }
    bool ParseDictionary(const std::string& text, std::shared_ptr<Object> userData) {
        return dictionary_.ParseDictionary(text, std::move(userData));
    }

    // Gives direct access to the member; the reference is valid while the component lives.
    LocalizationDictionary& Dictionary() { return dictionary_; }

private:
    LocalizationDictionary dictionary_;
};

}  // namespace vornel::fw
