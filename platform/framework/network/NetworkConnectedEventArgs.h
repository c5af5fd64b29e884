/*
 * Declares the event that names the channel which has connected, identified by an id derived from
 * its own type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class NetworkChannel;

// A channel has connected.
class NetworkConnectedEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NetworkConnectedEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<NetworkConnectedEventArgs> Fill(const std::shared_ptr<fw::NetworkChannel>& networkChannel);
    void Clear() override;

    // The fw:: is needed because inside this class the plain name means this field.
    std::shared_ptr<fw::NetworkChannel> NetworkChannel;
};

}  // namespace vornel::fw
