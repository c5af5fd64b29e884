/*
 * Parses the service's outer envelope; data is kept as the Base64 text received, and
 * ResourceExtension::DecodeAnswer decrypts it after checking code.
 */
#include "src/hotupdate/version/ResourceVersionInfoMessage.h"

#include "platform/core/JsonFields.h"

namespace vornel::game {

std::shared_ptr<ResourceVersionInfoMessage> ResourceVersionInfoMessage::FromJson(const std::string& json) {
    JsonFields j(json, "ResourceVersionInfoMessage");
    auto m = std::make_shared<ResourceVersionInfoMessage>();
    j.Read("code", m->code);
    j.Read("data", m->data);
    j.Read("message", m->message);
    return m;
}

}  // namespace vornel::game
