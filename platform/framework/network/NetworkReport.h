#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/network/NetworkErrorCode.h"

namespace vornel::fw {

class PacketHeaderBase;

// One thing that happened on a connection, handed from the network thread to its channel.
struct NetworkReport {
    enum class Kind : std::uint8_t { Connected, Packet, CustomError, Error, PeerClosed };
    Kind kind = Kind::Connected;
    std::shared_ptr<PacketHeaderBase> header;                // Packet
    Bytes body;                                              // Packet: exactly the header's BodyLength() bytes
    Any customErrorData;                                     // CustomError
    NetworkErrorCode code = NetworkErrorCode::ConnectError;  // Error (every one ends the connection)
    std::string message;                                     // Error
};

}  // namespace vornel::fw
