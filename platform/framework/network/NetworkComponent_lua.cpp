/*
 * Describes the manager to the type registry, so scripts can create, find, list and destroy
 * channels.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkComponent.h"
#include "platform/framework/network/PacketHelper.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

const TypeInfo* NetworkComponent::Type() const { return TypeRegistry::Instance().Find<NetworkComponent>(); }

void ReflectNetworkComponent() {
    using N = NetworkComponent;
    // Thread and the per-frame and teardown calls are not bound, which leaves the thread and the
    // update order to the framework. GetAllNetworkChannels returns a vector copy, so changing that
    // list does not change the manager.
    TypeBuilder<N>("NetworkComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Method("CreateNetworkChannel", &N::CreateNetworkChannel)
        .Method("GetNetworkChannel", &N::GetNetworkChannel)
        .Method("HasNetworkChannel", &N::HasNetworkChannel)
        .Method("DestroyNetworkChannel", &N::DestroyNetworkChannel)
        .Method("GetAllNetworkChannels", &N::GetAllNetworkChannels)
        .Property("NetworkChannelCount", &N::NetworkChannelCount);
}

}  // namespace vornel::fw
