/*
 * Fills and empties the event that carries a channel and its count of missed heartbeats.
 */
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"

#include "platform/framework/network/NetworkChannel.h"

namespace vornel::fw {

std::shared_ptr<NetworkMissHeartBeatEventArgs> NetworkMissHeartBeatEventArgs::Fill(
    const std::shared_ptr<fw::NetworkChannel>& networkChannel, std::int32_t missCount) {
    NetworkChannel = networkChannel;
    MissCount = missCount;
    return SharedAs<NetworkMissHeartBeatEventArgs>();
}

// Resetting the pointer gives up this event's share in the channel, and the count returns to its
// initial zero.
void NetworkMissHeartBeatEventArgs::Clear() {
    NetworkChannel.reset();
    MissCount = 0;
}

}  // namespace vornel::fw
