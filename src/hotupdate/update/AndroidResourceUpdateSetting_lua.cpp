/*
 * Describes the Android settings to the reflection registry, listing just what the class adds: its
 * asset name and the static load and unload calls. The data fields and Read are described with the
 * base class.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/AndroidResourceUpdateSetting.h"

namespace vornel::game {

const TypeInfo* AndroidResourceUpdateSetting::Type() const {
    return TypeRegistry::Instance().Find<AndroidResourceUpdateSetting>();
}

void ReflectAndroidResourceUpdateSetting() {
    using S = AndroidResourceUpdateSetting;
    TypeBuilder<S>("AndroidResourceUpdateSetting")
        .Base<BaseResourceUpdateSetting>()
        .Constructor<>()
        .StaticProperty("AssetName", +[] { return std::string(S::kAssetName); })
        .StaticProperty("Instance", &S::Instance)
        .Static("Unload", &S::Unload);
}

}  // namespace vornel::game
