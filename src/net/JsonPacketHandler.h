#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/network/PacketHandler.h"

namespace vornel::game {

// The handler of packet id 1: hands every received message to the Lua global function "NetMsg" (its one
// argument is the text); without that function the message is dropped without notice. Main thread.
class JsonPacketHandler final : public fw::PacketHandler {
public:
    const TypeInfo* Type() const override;
    std::int32_t Id() const override;
    void Handle(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::Packet>& packet) override;
};

}  // namespace vornel::game
