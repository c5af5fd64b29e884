/*
 * Makes the answer envelope constructible and its three fields accessible through reflection;
 * Type() looks the description up by C++ type, so registration has to come first.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/version/ResourceVersionInfoMessage.h"

namespace vornel::game {

const TypeInfo* ResourceVersionInfoMessage::Type() const {
    return TypeRegistry::Instance().Find<ResourceVersionInfoMessage>();
}

void ReflectResourceVersionInfoMessage() {
    using M = ResourceVersionInfoMessage;
    TypeBuilder<M>("ResourceVersionInfoMessage")
        .Constructor<>()
        .Field("code", &M::code)
        .Field("data", &M::data)
        .Field("message", &M::message);
}

}  // namespace vornel::game
