/*
 * Builds a version record from JSON by reading each field under its own name.
 */
#include "src/hotupdate/version/ResourceVersionInfo.h"

#include "platform/core/JsonFields.h"

namespace vornel::game {

std::shared_ptr<ResourceVersionInfo> ResourceVersionInfo::FromJson(const std::string& json) {
    JsonFields j(json, "ResourceVersionInfo");
    auto r = std::make_shared<ResourceVersionInfo>();
    // The keys are the contract with the service and are matched by text, so renaming a member
    // must not change its key. A new field needs a line here and one in
    // ReflectResourceVersionInfo. If a read throws, the partly filled record is dropped and no
    // caller sees it.
    j.Read("id", r->id);
    j.Read("version", r->version);
    j.Read("patchNo", r->patchNo);
    j.Read("loginIp", r->loginIp);
    j.Read("gatewayIp", r->gatewayIp);
    j.Read("payIp", r->payIp);
    j.Read("serverGroup", r->serverGroup);
    j.Read("platform", r->platform);
    j.Read("whiteList", r->whiteList);
    j.Read("versionListZipLength", r->versionListZipLength);
    j.Read("versionListLength", r->versionListLength);
    j.Read("versionListHashCode", r->versionListHashCode);
    j.Read("versionListZipHashCode", r->versionListZipHashCode);
    j.Read("updateUrl", r->updateUrl);
    j.Read("forceUpdatePatcher", r->forceUpdatePatcher);
    j.Read("forceUpdateApp", r->forceUpdateApp);
    j.Read("appUpdateUrl", r->appUpdateUrl);
    j.Read("updateUrlList", r->updateUrlList);
    j.Read("udd", r->udd);
    return r;
}

}  // namespace vornel::game
