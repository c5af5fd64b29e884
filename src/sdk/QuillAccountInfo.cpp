#include "src/sdk/QuillAccountInfo.h"

#include "src/sdk/SdkJson.h"

namespace vornel::game {

std::shared_ptr<QuillAccountInfo> QuillAccountInfo::FromJson(const std::string& json) {
    auto doc = sdkjson::ParseObject(json, true);
    auto info = std::make_shared<QuillAccountInfo>();
    sdkjson::Read(doc, "uid", info->uid);
    sdkjson::Read(doc, "token", info->token);
    return info;
}

}  // namespace vornel::game
