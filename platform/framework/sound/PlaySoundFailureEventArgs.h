#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"
#include "platform/framework/sound/PlaySoundErrorCode.h"

namespace vornel::fw {

class PlaySoundParams;

// A sound did not play; ErrorCode says why, ErrorMessage names the sound and the group.
class PlaySoundFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<PlaySoundFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<PlaySoundFailureEventArgs> Fill(std::int32_t serialId, const std::string& soundAssetName,
                                                    const std::string& soundGroupName,
                                                    const std::shared_ptr<fw::PlaySoundParams>& playSoundParams,
                                                    PlaySoundErrorCode errorCode, const std::string& errorMessage,
                                                    const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string SoundAssetName;
    std::string SoundGroupName;
    // The record given to PlaySound (a default one when none was given).
    std::shared_ptr<fw::PlaySoundParams> PlaySoundParams;
    PlaySoundErrorCode ErrorCode = PlaySoundErrorCode::Unknown;
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw
