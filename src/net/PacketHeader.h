#pragma once

#include <cstdint>

#include "platform/framework/network/PacketHeaderBase.h"

namespace vornel::game {

// The header of a game-server frame: the body's length N as read. Taken from the reference pool.
class PacketHeader final : public fw::PacketHeaderBase {
public:
    const TypeInfo* Type() const override;
    std::int32_t BodyLength() const override { return PacketLength; }
    void Clear() override { PacketLength = 0; }

    std::int32_t PacketLength = 0;
};

}  // namespace vornel::game
