/*
 * Exposes the version request and identity operations to Lua. The functions registered with
 * Extension take a ResourceComponent as their first parameter, which lets scripts call them on the
 * resource manager.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/Handler.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"

namespace vornel::game {

void ReflectResourceExtension() {
    using X = ResourceExtension;
    TypeBuilder<X>("ResourceExtension")
        .StaticProperty("patchServerUrl", &X::patchServerUrl)
        .StaticField("is_used_whitelist", &X::is_used_whitelist)
        .Extension("RequestVersion", &X::RequestVersion)
        .Extension("GetVersionInfo", &X::GetVersionInfo)
        .Extension("SetIsUsedWhiteList", &X::SetIsUsedWhiteList)
        .Extension("SetMyid", &X::SetMyid)
        .Extension("ResetMyid", &X::ResetMyid);
    // The codes are C strings, so each getter wraps one in std::string; the unary plus turns the
    // lambda into a plain function pointer.
    TypeBuilder<X::Platform>("Platform")
        .NestedIn<X>()
        .StaticProperty("Android", +[] { return std::string(X::Platform::Android); })
        .StaticProperty("IOS", +[] { return std::string(X::Platform::IOS); })
        .StaticProperty("PC", +[] { return std::string(X::Platform::PC); });
}

}  // namespace vornel::game
