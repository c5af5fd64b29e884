/*
 * Fills the closed-event record with its channel and returns it typed, so acquiring, filling and
 * firing can be chained.
 */
#include "platform/framework/network/NetworkClosedEventArgs.h"

#include "platform/framework/network/NetworkChannel.h"

namespace vornel::fw {

std::shared_ptr<NetworkClosedEventArgs> NetworkClosedEventArgs::Fill(
    const std::shared_ptr<fw::NetworkChannel>& networkChannel) {
    NetworkChannel = networkChannel;
    return SharedAs<NetworkClosedEventArgs>();
}

// Drops the reference, so a pooled record does not keep a channel alive.
void NetworkClosedEventArgs::Clear() { NetworkChannel.reset(); }

}  // namespace vornel::fw
