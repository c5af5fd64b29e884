#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/animation/TimelineOutput.h"
#include "platform/engine/animation/TimelineTrack.h"

namespace vornel {

// A timeline as content describes it (docs/formats.md): tracks of clips, each clip with an optional asset of a
// reflected clip-asset class and its fields. Its duration is the end of its last clip unless given.
class Timeline final : public Object {
public:
    static constexpr const char* kExtension = ".timeline";

    const TypeInfo* Type() const override;

    // Throws ContentError naming `source`.
    static std::shared_ptr<Timeline> Parse(const std::string& json, const std::string& source);
    // A timeline as it is, or the timeline a TextAsset describes (one per asset, shared by every user); none gives
    // null. Throws AnyError for other values and ContentError for a bad description.
    static std::shared_ptr<Timeline> FromAny(const Any& value);

    std::string name;
    std::vector<std::shared_ptr<TimelineTrack>> tracks;

    double Duration() const;
    void SetDuration(double duration) { duration_ = duration; }
    // One output per track, in track order.
    std::vector<TimelineOutput> Outputs() const;

private:
    double duration_ = -1;
};

}  // namespace vornel
