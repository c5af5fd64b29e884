/*
 * Registers VideoClip's getters as reflected properties. No setters and no constructor are given
 * here, so reflection offers a clip for reading and not for making or changing one.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/video/VideoClip.h"

namespace vornel {

void ReflectVideoClip() {
    TypeBuilder<VideoClip>("VideoClip")
        .Property("name", &VideoClip::Name)
        .Property("originalPath", &VideoClip::OriginalPath)
        .Property("length", &VideoClip::Length)
        .Property("width", &VideoClip::Width)
        .Property("height", &VideoClip::Height)
        .Property("frameRate", &VideoClip::FrameRate)
        .Property("frameCount", &VideoClip::FrameCount)
        .Property("audioTrackCount", &VideoClip::AudioTrackCount);
}

}  // namespace vornel
