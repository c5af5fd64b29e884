#pragma once

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/framework/IReference.h"

namespace vornel::fw {

// Base of every packet a network channel carries. A channel dispatches a received packet to the handler
// registered for its Id and gives it back to the reference pool afterwards.
class Packet : public Object, public IReference {
public:
    const TypeInfo* Type() const override;
    virtual std::int32_t Id() const = 0;
};

}  // namespace vornel::fw
