#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"

namespace vornel::fw {

// How a sound plays. PlaySound copies the values at the call, so one record can be reused and changed for
// later sounds. Lua: PlaySoundParams() or PlaySoundParams.Create().
class PlaySoundParams final : public Object {
public:
    static constexpr float kDefaultMaxDistance = 100.0f;

    const TypeInfo* Type() const override;

    static std::shared_ptr<PlaySoundParams> Create() { return std::make_shared<PlaySoundParams>(); }
    std::shared_ptr<PlaySoundParams> Clone() const;

    // Seconds into the clip where the sound starts.
    float Time = 0;
    bool MuteInSoundGroup = false;
    bool Loop = false;
    // Within its group, a sound of higher priority replaces one of lower priority when no agent is free.
    std::int32_t Priority = 0;
    // 0 to 1, multiplied by the group's volume.
    float VolumeInSoundGroup = 1;
    float FadeInSeconds = 0;
    // Playback speed; the clip plays for Length / |Pitch| seconds.
    float Pitch = 1;
    // -1 (left) to 1 (right).
    float PanStereo = 0;
    // 0 (2D) to 1 (fully 3D).
    float SpatialBlend = 0;
    float MaxDistance = kDefaultMaxDistance;
    float DopplerLevel = 1;
};

}  // namespace vornel::fw
