/*
 * Turns the data text of a login answer into a QuillAccountInfo record by reading uid and token by
 * name.
 */
#include "src/sdk/QuillAccountInfo.h"

#include "platform/core/JsonFields.h"

namespace vornel::game {

std::shared_ptr<QuillAccountInfo> QuillAccountInfo::FromJson(const std::string& json) {
    JsonFields doc(json, "QuillAccountInfo", true);
    auto info = std::make_shared<QuillAccountInfo>();
    doc.Read("uid", info->uid);
    doc.Read("token", info->token);
    return info;
}

}  // namespace vornel::game
