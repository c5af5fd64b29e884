#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

// An animation playing (or queued) on a track of a skeletal animation state.
class SkeletonTrackEntry final : public Object {
public:
    const TypeInfo* Type() const override;

    std::int32_t trackIndex = 0;
    std::string animationName;
    bool loop = false;
    float time = 0;
    // The animation's duration.
    float duration = 0;
    float timeScale = 1;
    // Seconds of the track's previous entry after which a queued entry starts.
    float delay = 0;

    // A non-looping entry that has played to its end.
    bool IsComplete() const { return !loop && time >= duration; }
    // Whole passes through the animation so far.
    std::int32_t CompletedLoops() const;
};

}  // namespace vornel
