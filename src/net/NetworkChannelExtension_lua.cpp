/*
 * Describes NetworkChannelExtension as a static class, with SendMessage as an extension method
 * whose first parameter is the channel it extends.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/framework/network/NetworkChannel.h"
#include "src/net/NetworkChannelExtension.h"

namespace vornel::game {

void ReflectNetworkChannelExtension() {
    reflection::StaticClass<NetworkChannelExtension>("NetworkChannelExtension")
        .Extension("SendMessage", &NetworkChannelExtension::SendMessage);
}

}  // namespace vornel::game
