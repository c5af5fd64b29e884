/*
 * Describes UiMovieClip to the type layer as a kind of UiObject. Its properties can all be
 * written, through the same setters C++ uses, so a frame is clamped here too; Advance steps a
 * single clip.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

void ReflectUiMovieClip() {
    using M = UiMovieClip;
    TypeBuilder<M>("UiMovieClip")
        .Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("playing", &M::Playing, &M::SetPlaying)
        .Property("frame", &M::Frame, &M::SetFrame)
        .Property("frameCount", &M::FrameCount, &M::SetFrameCount)
        .Property("interval", &M::Interval, &M::SetInterval)
        .Property("timeScale", &M::TimeScale, &M::SetTimeScale)
        .Property("texture", &M::Texture, &M::SetTexture)
        .Method("Advance", &M::Advance);
}

}  // namespace vornel::ui
