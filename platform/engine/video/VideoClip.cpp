/*
 * Holds the out-of-line parts of an immutable clip: the constructor checks the facts once, and the
 * two read functions hand over to VideoDemuxer, which builds the clip.
 */
#include "platform/engine/video/VideoClip.h"

#include <stdexcept>

#include "platform/core/Type.h"
#include "platform/engine/video/VideoDemuxer.h"

namespace vornel {

VideoClip::VideoClip(std::string name, std::string originalPath, const Facts& facts)
    : name_(std::move(name)), originalPath_(std::move(originalPath)), facts_(facts) {
    // Zero passes because it stands for an unknown value; a negative fact throws before the clip
    // exists.
    if (facts_.length < 0 || facts_.width < 0 || facts_.height < 0 || facts_.frameRate < 0 || facts_.frameCount < 0 ||
        facts_.audioTrackCount < 0)
        throw std::invalid_argument("a video clip's facts are not negative");
}

const TypeInfo* VideoClip::Type() const { return TypeRegistry::Instance().Find<VideoClip>(); }

std::shared_ptr<VideoClip> VideoClip::ReadFile(const std::string& path) { return VideoDemuxer::Open(path); }

std::shared_ptr<VideoClip> VideoClip::Read(const Bytes& bytes, const std::string& source) {
    return VideoDemuxer::Read(bytes, source);
}

}  // namespace vornel
