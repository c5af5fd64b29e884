/*
 * Registers the plain SDKMessage record for Lua with its two codes and result text, and gives a
 * record its type entry from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/SDKMessage.h"

namespace vornel::game {

const TypeInfo* SDKMessage::Type() const { return TypeRegistry::Instance().Find<SDKMessage>(); }

void ReflectSDKMessage() {
    using M = SDKMessage;
    TypeBuilder<M>("SDKMessage")
        .Constructor<>()
        .Field("requestCode", &M::requestCode)
        .Field("resultCode", &M::resultCode)
        .Field("resultData", &M::resultData);
}

}  // namespace vornel::game
