/*
 * Fills and empties the event that tells why a sound did not play. Fill and Clear cover the same
 * fields, so a reused event carries nothing over from its last use.
 */
#include "platform/framework/sound/PlaySoundFailureEventArgs.h"

#include "platform/core/Type.h"
#include "platform/framework/sound/PlaySoundParams.h"

namespace vornel::fw {

const TypeInfo* PlaySoundFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<PlaySoundFailureEventArgs>();
}

std::shared_ptr<PlaySoundFailureEventArgs> PlaySoundFailureEventArgs::Fill(
    std::int32_t serialId, const std::string& soundAssetName, const std::string& soundGroupName,
    const std::shared_ptr<fw::PlaySoundParams>& playSoundParams, PlaySoundErrorCode errorCode,
    const std::string& errorMessage, const Any& userData) {
    SerialId = serialId;
    SoundAssetName = soundAssetName;
    SoundGroupName = soundGroupName;
    // Shares the caller's record instead of copying it, so later changes to that record show in
    // the event.
    PlaySoundParams = playSoundParams;
    ErrorCode = errorCode;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<PlaySoundFailureEventArgs>();
}

// Puts back the values of a new object and lets go of the shared record.
void PlaySoundFailureEventArgs::Clear() {
    SerialId = 0;
    SoundAssetName.clear();
    SoundGroupName.clear();
    PlaySoundParams.reset();
    ErrorCode = PlaySoundErrorCode::Unknown;
    ErrorMessage.clear();
    UserData = Any();
}

}  // namespace vornel::fw
