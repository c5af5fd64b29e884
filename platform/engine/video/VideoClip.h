#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// A video asset. The headless engine decodes no frames: a clip is its container's facts, read with the
// demuxer (VideoDemuxer) from an MP4/MOV or WebM/Matroska file: its length, the first video stream's size,
// frame rate and frame count, and the number of audio tracks. Immutable.
class VideoClip final : public Object {
public:
    static constexpr const char* kMp4Extension = ".mp4";
    static constexpr const char* kWebmExtension = ".webm";
    static constexpr const char* kMovExtension = ".mov";

    struct Facts {
        double length = 0;            // seconds; 0 when the container does not tell
        std::int32_t width = 0;
        std::int32_t height = 0;
        double frameRate = 0;         // frames per second; 0 when unknown
        std::int64_t frameCount = 0;  // 0 when unknown
        std::int32_t audioTrackCount = 0;
    };

    // name: the file name without folder and extension; originalPath: where the clip was read from.
    VideoClip(std::string name, std::string originalPath, const Facts& facts);
    const TypeInfo* Type() const override;

    // The file at `path` (blocking). Throws ContentError naming the file when it cannot be read, is not a
    // container of the kinds above or has no video stream.
    static std::shared_ptr<VideoClip> ReadFile(const std::string& path);
    // A container held in memory; `source` names it in errors and gives the clip's name.
    static std::shared_ptr<VideoClip> Read(const Bytes& bytes, const std::string& source);

    const std::string& Name() const { return name_; }
    const std::string& OriginalPath() const { return originalPath_; }
    double Length() const { return facts_.length; }
    std::int32_t Width() const { return facts_.width; }
    std::int32_t Height() const { return facts_.height; }
    double FrameRate() const { return facts_.frameRate; }
    std::int64_t FrameCount() const { return facts_.frameCount; }
    std::int32_t AudioTrackCount() const { return facts_.audioTrackCount; }

private:
    std::string name_;
    std::string originalPath_;
    Facts facts_;
};

}  // namespace vornel
