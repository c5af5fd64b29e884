#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

class TimelineClipAsset;

// A span of a track: it plays from `start` for `duration` seconds of timeline time.
class TimelineClip final : public Object {
public:
    const TypeInfo* Type() const override;

    std::string displayName;
    double start = 0;
    double duration = 0;
    std::shared_ptr<TimelineClipAsset> asset;

    double End() const { return start + duration; }
};

}  // namespace vornel
