#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class SoundAgent;

// A sound's clip arrived and the sound started on an agent.
class PlaySoundSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<PlaySoundSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<PlaySoundSuccessEventArgs> Fill(std::int32_t serialId, const std::string& soundAssetName,
                                                    const std::shared_ptr<fw::SoundAgent>& soundAgent, float duration,
                                                    const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string SoundAssetName;
    std::shared_ptr<fw::SoundAgent> SoundAgent;
    // Seconds from the call to the start.
    float Duration = 0;
    Any UserData;
};

}  // namespace vornel::fw
