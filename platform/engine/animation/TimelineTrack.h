#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/animation/TimelineClip.h"

namespace vornel {

// A track of a timeline: its clips and the output it drives (the output's stream name is the track's name; what
// it drives is the director's binding for the track).
class TimelineTrack final : public Object {
public:
    const TypeInfo* Type() const override;

    std::string name;
    // What kind of object the track drives (content's word: "Animation", "Activation", "Audio", ...).
    std::string kind;
    bool muted = false;
    std::vector<std::shared_ptr<TimelineClip>> clips;
};

}  // namespace vornel
