#include "src/lua/LocalizationHelper.h"

#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/LocalizationComponent.h"
#include "src/app/ClientApp.h"
#include "src/lua/LocalizationData.h"

namespace vornel::game {

bool LocalizationHelper::ParseDictionary(const std::string& text, const Any& userData) {
    auto localization = ClientApp::Localization.Lock();
    if (!localization) localization = fw::ComponentRegistry::Get<fw::LocalizationComponent>();
    if (!localization) {
        fw::FrameworkLog::Warning("Localization component is missing; the dictionary is not parsed.");
        return false;
    }
    return ParseDictionary(localization->Dictionary(), text, userData);
}

bool LocalizationHelper::ParseDictionary(fw::LocalizationDictionary& dictionary, const std::string& text,
                                         const Any&) {
    for (const auto& infos : LocalizationData::GetData(text)) {
        if (!infos) continue;
        for (const auto& item : infos->value)
            if (item) dictionary.AddRawString(item->ID, item->text);
    }
    return true;
}

void LocalizationHelper::Install(fw::LocalizationDictionary& dictionary) {
    dictionary.SetDictionaryParser([&dictionary](const std::string& text, std::shared_ptr<Object> userData) {
        return ParseDictionary(dictionary, text, userData);
    });
}

}  // namespace vornel::game
