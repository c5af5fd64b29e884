/*
 * Fills the error event with its channel, code and text, and puts it back to its initial state.
 */
#include "platform/framework/network/NetworkErrorEventArgs.h"

#include "platform/framework/network/NetworkChannel.h"

namespace vornel::fw {

std::shared_ptr<NetworkErrorEventArgs> NetworkErrorEventArgs::Fill(
    const std::shared_ptr<fw::NetworkChannel>& networkChannel, NetworkErrorCode errorCode,
    const std::string& errorMessage) {
    NetworkChannel = networkChannel;
    ErrorCode = errorCode;
    ErrorMessage = errorMessage;
    return SharedAs<NetworkErrorEventArgs>();
}

void NetworkErrorEventArgs::Clear() {
    NetworkChannel.reset();
    // The same value as the field's initialiser, so it does not mean that a connect error
    // happened; read the code only after Fill.
    ErrorCode = NetworkErrorCode::ConnectError;
    ErrorMessage.clear();
}

}  // namespace vornel::fw
