#include "src/sdk/QuillResultMsg.h"

#include "src/sdk/SdkJson.h"

namespace vornel::game {

std::shared_ptr<QuillResultMsg> QuillResultMsg::FromJson(const std::string& json) {
    auto doc = sdkjson::ParseObject(json, false);
    auto msg = std::make_shared<QuillResultMsg>();
    sdkjson::Read(doc, "requestCode", msg->requestCode);
    sdkjson::Read(doc, "ResultCode", msg->ResultCode);
    sdkjson::Read(doc, "data", msg->data);
    return msg;
}

}  // namespace vornel::game
