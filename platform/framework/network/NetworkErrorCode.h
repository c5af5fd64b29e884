#pragma once

#include <cstdint>

namespace vornel::fw {

// What went wrong on a network channel.
enum class NetworkErrorCode : std::int32_t {
    AddressError = 0,                  // the host name does not resolve
    ConnectError = 1,                  // the connection was refused or could not be made
    ConnectTimeout = 2,                // no connection within the channel's ConnectTimeout
    NotConnected = 3,                  // Send on a channel that is not connected
    SerializeError = 4,                // the helper could not serialise a packet
    SendQueueFull = 5,                 // Send would take the send queue beyond its bound
    SendError = 6,                     // writing to the socket failed
    ReceiveError = 7,                  // reading failed: a reset, or the peer closed in the middle of a frame
    DeserializePacketHeaderError = 8,  // a header the helper refused, or a length beyond the bound
    DeserializePacketError = 9,        // a body the helper refused (one that does not decrypt, say)
};

}  // namespace vornel::fw
