/*
 * Connects WindowsResourceUpdateSetting to the reflection registry: one function describes its
 * base, constructor and static members, and Type() later finds that description by C++ type, so
 * its result depends on the registration having run.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/WindowsResourceUpdateSetting.h"

namespace vornel::game {

const TypeInfo* WindowsResourceUpdateSetting::Type() const {
    return TypeRegistry::Instance().Find<WindowsResourceUpdateSetting>();
}

void ReflectWindowsResourceUpdateSetting() {
    using S = WindowsResourceUpdateSetting;
    TypeBuilder<S>("WindowsResourceUpdateSetting")
        .Base<BaseResourceUpdateSetting>()
        .Constructor<>()
        .StaticProperty("AssetName", +[] { return std::string(S::kAssetName); })
        .StaticProperty("Instance", &S::Instance)
        .Static("Unload", &S::Unload);
}

}  // namespace vornel::game
