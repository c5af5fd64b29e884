/*
 * Describes the custom error event in the reflection registry and finds that entry again for
 * Type(), so the registration has to come before the lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"

namespace vornel::fw {

const TypeInfo* NetworkCustomErrorEventArgs::Type() const {
    return TypeRegistry::Instance().Find<NetworkCustomErrorEventArgs>();
}

void ReflectNetworkCustomErrorEventArgs() {
    using E = NetworkCustomErrorEventArgs;
    // Names the base, the constructor and the members; a field added to the class stays out of
    // this description until it is listed here.
    TypeBuilder<E>("NetworkCustomErrorEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("NetworkChannel", &E::NetworkChannel)
        .Field("CustomErrorData", &E::CustomErrorData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
