#include "src/sdk/NotifyInfo.h"

#include "src/sdk/SdkJson.h"

namespace vornel::game {

std::shared_ptr<NotifyInfo> NotifyInfo::FromJson(const std::string& json) {
    auto doc = sdkjson::ParseObject(json, true);
    auto info = std::make_shared<NotifyInfo>();
    sdkjson::Read(doc, "notify", info->notify);
    sdkjson::Read(doc, "resultData", info->resultData);
    return info;
}

}  // namespace vornel::game
