#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel::game {

// The decoded answer of the version-check service: what content and application version the client must
// have and where to fetch them.
class ResourceVersionInfo final : public Object {
public:
    const TypeInfo* Type() const override;

    // From a JSON object whose keys are the field names (case-sensitive); a missing key keeps the default,
    // integer fields take JSON integers within int32. Throws std::runtime_error naming the field or the offset.
    static std::shared_ptr<ResourceVersionInfo> FromJson(const std::string& json);

    std::int32_t id = 0;
    std::string version;
    std::int32_t patchNo = 0;
    std::string loginIp;
    std::string gatewayIp;
    std::string payIp;
    std::string serverGroup;
    std::int32_t platform = 0;
    std::int32_t whiteList = 0;
    std::int32_t versionListZipLength = 0;
    std::int32_t versionListLength = 0;
    std::int32_t versionListHashCode = 0;
    std::int32_t versionListZipHashCode = 0;
    std::string updateUrl;
    std::int32_t forceUpdatePatcher = 0;
    std::int32_t forceUpdateApp = 0;
    std::string appUpdateUrl;
    std::vector<std::string> updateUrlList;
    std::string udd;
};

}  // namespace vornel::game
