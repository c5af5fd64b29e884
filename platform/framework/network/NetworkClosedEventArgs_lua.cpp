/*
 * Describes the closed-event record to the type registry, so scripts can read its channel.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkClosedEventArgs.h"

namespace vornel::fw {

const TypeInfo* NetworkClosedEventArgs::Type() const { return TypeRegistry::Instance().Find<NetworkClosedEventArgs>(); }

void ReflectNetworkClosedEventArgs() {
    using E = NetworkClosedEventArgs;
    // EventId is bound as a static property because scripts need the id to subscribe before they
    // have any record in hand.
    TypeBuilder<E>("NetworkClosedEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("NetworkChannel", &E::NetworkChannel)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
