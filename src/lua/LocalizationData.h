#pragma once

#include <memory>
#include <string>

#include "platform/luabind/Array.h"
#include "src/lua/StringInfos.h"

namespace vornel::game {

// The XML dictionary asset and its reading.
class LocalizationData {
public:
    // The UI dictionary's asset name.
    static std::string dictionaryPath;

    // The groups of an XML dictionary text; throws XmlError for malformed XML or unknown elements.
    static lua::Array<std::shared_ptr<StringInfos>> GetData(const std::string& xml);
};

}  // namespace vornel::game
