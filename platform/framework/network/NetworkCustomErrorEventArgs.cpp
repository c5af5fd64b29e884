/*
 * Fills and empties the event that carries a helper's custom error data together with its channel.
 */
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"

#include "platform/framework/network/NetworkChannel.h"

namespace vornel::fw {

std::shared_ptr<NetworkCustomErrorEventArgs> NetworkCustomErrorEventArgs::Fill(
    const std::shared_ptr<fw::NetworkChannel>& networkChannel, const Any& customErrorData) {
    NetworkChannel = networkChannel;
    CustomErrorData = customErrorData;
    return SharedAs<NetworkCustomErrorEventArgs>();
}

// Dropping both values keeps a cleared event from holding the channel or the error data alive.
void NetworkCustomErrorEventArgs::Clear() {
    NetworkChannel.reset();
    CustomErrorData = Any();
}

}  // namespace vornel::fw
