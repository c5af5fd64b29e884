/*
 * Describes the localization component to reflection, with Language writable and Count read-only.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/LocalizationComponent.h"

namespace vornel::fw {

void ReflectLocalizationComponent() {
    using L = LocalizationComponent;
    // The casts choose between the two ParseDictionary overloads. Both are listed because a member
    // pointer carries no default argument. Setting the parser and removing all strings at once are
    // left out of this description.
    TypeBuilder<L>("LocalizationComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Property("Language", &L::Language, &L::SetLanguage)
        .Property("Count", &L::Count)
        .Method("HasRawString", &L::HasRawString)
        .Method("GetRawString", &L::GetRawString)
        .Method("AddRawString", &L::AddRawString)
        .Method("RemoveRawString", &L::RemoveRawString)
        .Method("ParseDictionary", static_cast<bool (L::*)(const std::string&)>(&L::ParseDictionary))
        .Method("ParseDictionary",
                static_cast<bool (L::*)(const std::string&, std::shared_ptr<Object>)>(&L::ParseDictionary));
}

}  // namespace vornel::fw
