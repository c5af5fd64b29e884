#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Any.h"

namespace vornel {

class VideoClip;

// Reads a video container's facts with the system's demuxer library: MP4/MOV (and the rest of that family:
// M4V, 3GP) and WebM/Matroska files; other container kinds are refused. Nothing is decoded. Files are opened
// through the library's file protocol only, and addresses through http and https only, so a name cannot
// select another of the library's protocols or demuxers. Safe from any thread; every call stands alone.
class VideoDemuxer {
public:
    // Seconds a network read may stall before the open fails.
    static constexpr int kNetworkTimeoutSeconds = 15;

    // A file path, or an "http://" or "https://" address. Blocks while reading; `cancel`, when given, aborts a
    // pending read once it is set. Throws ContentError naming the location (when it cannot be opened or read,
    // is of another kind, has no video stream, or was cancelled).
    static std::shared_ptr<VideoClip> Open(const std::string& location, const std::atomic<bool>* cancel = nullptr);
    // A container held in memory; `source` names it in errors and gives the clip's name.
    static std::shared_ptr<VideoClip> Read(const Bytes& bytes, const std::string& source);

    // Whether the location is an http or https address (the scheme's case does not matter).
    static bool IsNetworkAddress(const std::string& location);
};

}  // namespace vornel
