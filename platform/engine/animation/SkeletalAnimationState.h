#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/animation/SkeletonTrackEntry.h"

namespace vornel {

class SkeletonData;

// The animations a skeletal component plays, one per track. SetAnimation replaces a track's animation at once;
// AddAnimation queues one that starts `delay` seconds into the previous one (when delay is 0 or less: when the
// previous completes, or at once on an empty track). Update advances every track by delta × timeScale × the
// entry's timeScale. An animation the data does not have is an error log and gives none.
class SkeletalAnimationState final : public Object {
public:
    explicit SkeletalAnimationState(std::shared_ptr<SkeletonData> data = nullptr) : data_(std::move(data)) {}
    const TypeInfo* Type() const override;

    float timeScale = 1;

    std::shared_ptr<SkeletonTrackEntry> SetAnimation(std::int32_t track, const std::string& name, bool loop);
    std::shared_ptr<SkeletonTrackEntry> AddAnimation(std::int32_t track, const std::string& name, bool loop,
                                                     float delay);
    // Null for an empty track.
    std::shared_ptr<SkeletonTrackEntry> GetCurrent(std::int32_t track) const;
    void ClearTrack(std::int32_t track);
    void ClearTracks();
    void Update(float delta);
    std::int32_t TrackCount() const { return static_cast<std::int32_t>(tracks_.size()); }

private:
    std::shared_ptr<SkeletonTrackEntry> Make(std::int32_t track, const std::string& name, bool loop);
    struct Track {
        std::shared_ptr<SkeletonTrackEntry> current;
        std::deque<std::shared_ptr<SkeletonTrackEntry>> queue;
    };
    Track* At(std::int32_t track);

    std::shared_ptr<SkeletonData> data_;
    std::vector<Track> tracks_;
};

}  // namespace vornel
