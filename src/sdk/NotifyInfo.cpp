/*
 * Turns the JSON text of a notification into a NotifyInfo record by reading its two fields by
 * name.
 */
#include "src/sdk/NotifyInfo.h"

#include "platform/core/JsonFields.h"

namespace vornel::game {

std::shared_ptr<NotifyInfo> NotifyInfo::FromJson(const std::string& json) {
    JsonFields doc(json, "NotifyInfo", true);
    auto info = std::make_shared<NotifyInfo>();
    doc.Read("notify", info->notify);
    doc.Read("resultData", info->resultData);
    return info;
}

}  // namespace vornel::game
