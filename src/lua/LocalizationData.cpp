#include "src/lua/LocalizationData.h"

#include "src/lua/XMLUtility.h"

namespace vornel::game {

// The dictionary template applied to "UIdictionary", as text: statics of other files may not exist yet.
std::string LocalizationData::dictionaryPath = "Assets/Game/BuildResources/Localization/UIdictionary.xml";

lua::Array<std::shared_ptr<StringInfos>> LocalizationData::GetData(const std::string& xml) {
    return XMLUtility::UnSerialize<XMLUtility::StringInfosArray>(xml);
}

}  // namespace vornel::game
