/*
 * Describes the settings shared by the platforms to the reflection registry, which is also where
 * Type looks the class up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/BaseResourceUpdateSetting.h"

namespace vornel::game {

const TypeInfo* BaseResourceUpdateSetting::Type() const {
    return TypeRegistry::Instance().Find<BaseResourceUpdateSetting>();
}

// The misspelt "HistortyUrl" matches both the member and the JSON key, so all three have to change
// together.
void ReflectBaseResourceUpdateSetting() {
    using S = BaseResourceUpdateSetting;
    TypeBuilder<S>("BaseResourceUpdateSetting")
        .Constructor<>()
        .Field("HistortyUrl", &S::HistortyUrl)
        .Field("UpdateUrl", &S::UpdateUrl)
        .Field("AppUpdateUrl", &S::AppUpdateUrl)
        .Field("ForceUpdateApp", &S::ForceUpdateApp)
        .Method("Read", &S::Read);
}

}  // namespace vornel::game
