/*
 * Declares the event that reports a channel's failure, with a code for programs to test and a text
 * for people to read.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"
#include "platform/framework/network/NetworkErrorCode.h"

namespace vornel::fw {

// A forward declaration is enough, as the header only handles shared pointers to the channel.
class NetworkChannel;

// A channel failed; ErrorCode says how and ErrorMessage in words.
class NetworkErrorEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NetworkErrorEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<NetworkErrorEventArgs> Fill(const std::shared_ptr<fw::NetworkChannel>& networkChannel,
                                                NetworkErrorCode errorCode, const std::string& errorMessage);
    void Clear() override;

    std::shared_ptr<fw::NetworkChannel> NetworkChannel;
    // Just a starting value, which Clear also restores; it says nothing until Fill has set it.
    NetworkErrorCode ErrorCode = NetworkErrorCode::ConnectError;
    std::string ErrorMessage;
};

}  // namespace vornel::fw
