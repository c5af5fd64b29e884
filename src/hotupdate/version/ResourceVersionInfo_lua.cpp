/*
 * Describes the version record to the reflection registry, so that Lua can use the object the
 * success callback receives.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"

namespace vornel::game {

// Searches the registry on each call and caches nothing, so the result depends on
// ReflectResourceVersionInfo having run.
const TypeInfo* ResourceVersionInfo::Type() const { return TypeRegistry::Instance().Find<ResourceVersionInfo>(); }

void ReflectResourceVersionInfo() {
    using R = ResourceVersionInfo;
    // The names repeat the JSON keys of FromJson, so scripts and the service use one vocabulary.
    // They are plain text: renaming a member leaves scripts working only while its string stays
    // the same. updateUrlList is the one list among them.
    TypeBuilder<R>("ResourceVersionInfo")
        .Constructor<>()
        .Field("id", &R::id)
        .Field("version", &R::version)
        .Field("patchNo", &R::patchNo)
        .Field("loginIp", &R::loginIp)
        .Field("gatewayIp", &R::gatewayIp)
        .Field("payIp", &R::payIp)
        .Field("serverGroup", &R::serverGroup)
        .Field("platform", &R::platform)
        .Field("whiteList", &R::whiteList)
        .Field("versionListZipLength", &R::versionListZipLength)
        .Field("versionListLength", &R::versionListLength)
        .Field("versionListHashCode", &R::versionListHashCode)
        .Field("versionListZipHashCode", &R::versionListZipHashCode)
        .Field("updateUrl", &R::updateUrl)
        .Field("forceUpdatePatcher", &R::forceUpdatePatcher)
        .Field("forceUpdateApp", &R::forceUpdateApp)
        .Field("appUpdateUrl", &R::appUpdateUrl)
        .Field("updateUrlList", &R::updateUrlList)
        .Field("udd", &R::udd);
}

}  // namespace vornel::game
