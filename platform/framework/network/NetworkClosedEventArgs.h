#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class NetworkChannel;

// A connected channel has closed: by Close(), by the peer, or after an error that ended the connection.
class NetworkClosedEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NetworkClosedEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<NetworkClosedEventArgs> Fill(const std::shared_ptr<fw::NetworkChannel>& networkChannel);
    void Clear() override;

    std::shared_ptr<fw::NetworkChannel> NetworkChannel;
};

}  // namespace vornel::fw
