/*
 * Reads the outer envelope of an SDK answer; data is kept as plain text, and its receiver decides
 * how to read it.
 */
#include "src/sdk/QuillResultMsg.h"

#include "platform/core/JsonFields.h"

namespace vornel::game {

std::shared_ptr<QuillResultMsg> QuillResultMsg::FromJson(const std::string& json) {
    JsonFields doc(json, "QuillResultMsg", false);
    auto msg = std::make_shared<QuillResultMsg>();
    doc.Read("requestCode", msg->requestCode);
    doc.Read("ResultCode", msg->ResultCode);
    doc.Read("data", msg->data);
    return msg;
}

}  // namespace vornel::game
