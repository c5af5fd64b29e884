#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class NetworkChannel;

// A heartbeat interval passed without a packet since the last heartbeat; MissCount counts such intervals in a row.
class NetworkMissHeartBeatEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NetworkMissHeartBeatEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<NetworkMissHeartBeatEventArgs> Fill(const std::shared_ptr<fw::NetworkChannel>& networkChannel,
                                                        std::int32_t missCount);
    void Clear() override;

    std::shared_ptr<fw::NetworkChannel> NetworkChannel;
    std::int32_t MissCount = 0;
};

}  // namespace vornel::fw
