/*
 * Describes the connected event in the reflection registry, where Type() later looks it up, so the
 * reflect function has to run first.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkConnectedEventArgs.h"

namespace vornel::fw {

const TypeInfo* NetworkConnectedEventArgs::Type() const {
    return TypeRegistry::Instance().Find<NetworkConnectedEventArgs>();
}

void ReflectNetworkConnectedEventArgs() {
    using E = NetworkConnectedEventArgs;
    // EventId is a static property, so scripts can read it without creating an event.
    TypeBuilder<E>("NetworkConnectedEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("NetworkChannel", &E::NetworkChannel)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
