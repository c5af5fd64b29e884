/*
 * Describes the missed heartbeat event in the reflection registry and finds that entry again for
 * Type(), so the registration has to come before the lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"

namespace vornel::fw {

const TypeInfo* NetworkMissHeartBeatEventArgs::Type() const {
    return TypeRegistry::Instance().Find<NetworkMissHeartBeatEventArgs>();
}

void ReflectNetworkMissHeartBeatEventArgs() {
    using E = NetworkMissHeartBeatEventArgs;
    // The strings are the registered names; changing one leaves the C++ member alone but alters
    // the name it is looked up by.
    TypeBuilder<E>("NetworkMissHeartBeatEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("NetworkChannel", &E::NetworkChannel)
        .Field("MissCount", &E::MissCount)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
