#pragma once

#include <cstdint>

namespace vornel::fw {

// Why a sound did not play.
enum class PlaySoundErrorCode : std::int32_t {
    Unknown = 0,
    // No sound group of that name.
    SoundGroupNotExist = 1,
    // The group was made without sound agents.
    SoundGroupHasNoAgent = 2,
    // The sound asset could not be loaded (or there is no resource manager).
    LoadAssetFailure = 3,
    // Every agent of the group plays a sound the new one may not replace.
    IgnoredDueToLowPriority = 4,
    // The asset loaded, but it is not an audio clip.
    NotAnAudioClip = 5,
};

}  // namespace vornel::fw
