/*
 * Describes the error event in the reflection registry and finds that entry again for Type(), so
 * the registration has to come before the lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkErrorEventArgs.h"

namespace vornel::fw {

const TypeInfo* NetworkErrorEventArgs::Type() const { return TypeRegistry::Instance().Find<NetworkErrorEventArgs>(); }

void ReflectNetworkErrorEventArgs() {
    using E = NetworkErrorEventArgs;
    // ErrorCode is exposed with its enum type, whose names and numbers are registered separately
    // by ReflectNetworkErrorCode.
    TypeBuilder<E>("NetworkErrorEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("NetworkChannel", &E::NetworkChannel)
        .Field("ErrorCode", &E::ErrorCode)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
