/*
 * Fills the connected-event record with its channel and returns it typed, ready to be fired.
 */
#include "platform/framework/network/NetworkConnectedEventArgs.h"

#include "platform/framework/network/NetworkChannel.h"

namespace vornel::fw {

std::shared_ptr<NetworkConnectedEventArgs> NetworkConnectedEventArgs::Fill(
    const std::shared_ptr<fw::NetworkChannel>& networkChannel) {
    NetworkChannel = networkChannel;
    return SharedAs<NetworkConnectedEventArgs>();
}

// Drops the reference, so a record waiting in the pool holds no channel.
void NetworkConnectedEventArgs::Clear() { NetworkChannel.reset(); }

}  // namespace vornel::fw
