#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class NetworkChannel;

// A packet helper reported custom error data while reading a header or a body.
class NetworkCustomErrorEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NetworkCustomErrorEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<NetworkCustomErrorEventArgs> Fill(const std::shared_ptr<fw::NetworkChannel>& networkChannel,
                                                      const Any& customErrorData);
    void Clear() override;

    std::shared_ptr<fw::NetworkChannel> NetworkChannel;
    Any CustomErrorData;
};

}  // namespace vornel::fw
