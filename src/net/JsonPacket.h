#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/network/Packet.h"

namespace vornel::game {

// A received game-server message: the decrypted text. Taken from the reference pool.
class JsonPacket final : public fw::Packet {
public:
    static constexpr std::int32_t kId = 1;

    const TypeInfo* Type() const override;
    std::int32_t Id() const override { return kId; }
    void Clear() override { JsonData.clear(); }

    std::string JsonData;
};

}  // namespace vornel::game
