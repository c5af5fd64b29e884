#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/LocalizationDictionary.h"

namespace vornel::game {

// Feeds the framework's localization dictionary from XML dictionary assets.
class LocalizationHelper {
public:
    // Adds every ID -> text of the dictionary text, in file order, to the registry's localization dictionary;
    // an ID already present keeps its first text. False, with a warning, when there is no localization
    // component. Malformed XML throws XmlError.
    static bool ParseDictionary(const std::string& text, const Any& userData);
    static bool ParseDictionary(fw::LocalizationDictionary& dictionary, const std::string& text,
                                const Any& userData);
    // Makes ParseDictionary the dictionary's parse step.
    static void Install(fw::LocalizationDictionary& dictionary);
};

}  // namespace vornel::game
