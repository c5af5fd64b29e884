/*
 * Registers IOSResourceUpdateSetting for reflection and scripts, with its base, constructor, asset
 * name, shared instance and Unload; Type() looks the class up in the registry by its C++ type.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/IOSResourceUpdateSetting.h"

namespace vornel::game {

const TypeInfo* IOSResourceUpdateSetting::Type() const {
    return TypeRegistry::Instance().Find<IOSResourceUpdateSetting>();
}

void ReflectIOSResourceUpdateSetting() {
    using S = IOSResourceUpdateSetting;
    TypeBuilder<S>("IOSResourceUpdateSetting")
        .Base<BaseResourceUpdateSetting>()
        .Constructor<>()
        .StaticProperty("AssetName", +[] { return std::string(S::kAssetName); })
        .StaticProperty("Instance", &S::Instance)
        .Static("Unload", &S::Unload);
}

}  // namespace vornel::game
