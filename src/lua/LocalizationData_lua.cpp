#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/lua/LocalizationData.h"

namespace vornel::game {

void ReflectLocalizationData() {
    reflection::StaticClass<LocalizationData>("LocalizationData")
        .StaticField("dictionaryPath", &LocalizationData::dictionaryPath)
        .Static("GetData", &LocalizationData::GetData);
}

}  // namespace vornel::game
