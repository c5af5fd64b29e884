#include "platform/engine/ReflectionHelpers.h"
#include "src/lua/LocalizationHelper.h"

namespace vornel::game {

void ReflectLocalizationHelper() {
    bool (*parse)(const std::string&, const Any&) = &LocalizationHelper::ParseDictionary;
    reflection::StaticClass<LocalizationHelper>("LocalizationHelper").Static("ParseDictionary", parse);
}

}  // namespace vornel::game
