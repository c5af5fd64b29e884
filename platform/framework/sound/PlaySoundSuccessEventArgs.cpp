/*
 * Fills and empties the event that reports a started sound; both methods cover the same fields, so
 * nothing stays behind on reuse.
 */
#include "platform/framework/sound/PlaySoundSuccessEventArgs.h"

#include "platform/core/Type.h"
#include "platform/framework/sound/SoundAgent.h"

namespace vornel::fw {

const TypeInfo* PlaySoundSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<PlaySoundSuccessEventArgs>();
}

std::shared_ptr<PlaySoundSuccessEventArgs> PlaySoundSuccessEventArgs::Fill(
    std::int32_t serialId, const std::string& soundAssetName, const std::shared_ptr<fw::SoundAgent>& soundAgent,
    float duration, const Any& userData) {
    SerialId = serialId;
    SoundAssetName = soundAssetName;
    // The agent can move on to another sound later, so compare its SerialId with the event's
    // before using it.
    SoundAgent = soundAgent;
    Duration = duration;
    UserData = userData;
    return SharedAs<PlaySoundSuccessEventArgs>();
}

void PlaySoundSuccessEventArgs::Clear() {
    SerialId = 0;
    SoundAssetName.clear();
    SoundAgent.reset();
    Duration = 0;
    UserData = Any();
}

}  // namespace vornel::fw
