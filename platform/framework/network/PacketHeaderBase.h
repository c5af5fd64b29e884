#pragma once

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/framework/IReference.h"

namespace vornel::fw {

// Base of the header a packet helper reads from the first bytes of a frame: it tells the channel how many
// body bytes follow. The channel gives the header back to the reference pool once the body is read.
class PacketHeaderBase : public Object, public IReference {
public:
    const TypeInfo* Type() const override;
    // The length of the body in bytes, as the header gives it (the channel refuses a negative one).
    virtual std::int32_t BodyLength() const = 0;
};

}  // namespace vornel::fw
