#pragma once

#include <cstdint>

#include "platform/core/Any.h"
#include "platform/framework/network/Packet.h"

namespace vornel::game {

// An outgoing game-server message: one finished frame, length field included. Made for each message;
// Clear leaves the bytes as they are.
class BytesPacket final : public fw::Packet {
public:
    static constexpr std::int32_t kId = 2;

    BytesPacket() = default;
    explicit BytesPacket(Bytes frame) : bytes(std::move(frame)) {}
    const TypeInfo* Type() const override;
    std::int32_t Id() const override { return kId; }
    void Clear() override {}

    Bytes bytes;
};

}  // namespace vornel::game
