#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"

namespace vornel::fw {

class Packet;

// Handles the received packets of one packet id on a channel; called on the main thread with the channel
// as the sender.
class PacketHandler : public Object {
public:
    const TypeInfo* Type() const override;
    virtual std::int32_t Id() const = 0;
    virtual void Handle(const std::shared_ptr<Object>& sender, const std::shared_ptr<Packet>& packet) = 0;
};

}  // namespace vornel::fw
