/*
 * Describes the video player to the reflection registry: its three enums first, then the class
 * with its base, constructor, properties and methods. RegisterVideoTypes runs this once, as its
 * last step, after the render types, audio source, clip and event descriptions are in place.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/video/AudioSource.h"
#include "platform/engine/video/VideoClip.h"
#include "platform/engine/video/VideoPlayer.h"

namespace vornel {

// RegisterVideoTypes has already opened a builder under the same name, "VideoPlayer", so that the
// events could refer to it; this call adds the base and members. The string must stay equal in
// both places.
void ReflectVideoPlayer() {
    using P = VideoPlayer;
    // The numbers are written out by hand here and below, not taken from the enumerators, so a
    // changed or added enumerator has to be repeated in these lists.
    ReflectEnum<VideoSource>("VideoSource", {{"VideoClip", 0}, {"Url", 1}});
    ReflectEnum<VideoAudioOutputMode>("VideoAudioOutputMode", {{"None", 0}, {"AudioSource", 1}});
    ReflectEnum<VideoRenderMode>("VideoRenderMode", {{"None", 0}, {"RenderTexture", 1}});
    // The strings are the names seen through reflection and are independent of the C++ ones:
    // "time" is served by GetTime and SetTime. State that the player itself works out, such as
    // isPrepared or length, is registered with a getter and no setter.
    TypeBuilder<P>("VideoPlayer")
        .Base<Component>()
        .Constructor<>()
        .Property("source", &P::Source, &P::SetSource)
        .Property("url", &P::Url, &P::SetUrl)
        .Property("clip", &P::Clip, &P::SetClip)
        .Property("isLooping", &P::IsLooping, &P::SetLooping)
        .Property("playOnAwake", &P::PlayOnAwake, &P::SetPlayOnAwake)
        .Property("playbackSpeed", &P::PlaybackSpeed, &P::SetPlaybackSpeed)
        .Property("useUnscaledTime", &P::UseUnscaledTime, &P::SetUseUnscaledTime)
        .Property("isPrepared", &P::IsPrepared)
        .Property("isPreparing", &P::IsPreparing)
        .Property("isPlaying", &P::IsPlaying)
        .Property("isPaused", &P::IsPaused)
        .Property("time", &P::GetTime, &P::SetTime)
        .Property("frame", &P::Frame, &P::SetFrame)
        .Property("preparedClip", &P::PreparedClip)
        .Property("length", &P::Length)
        .Property("width", &P::Width)
        .Property("height", &P::Height)
        .Property("frameRate", &P::FrameRate)
        .Property("frameCount", &P::FrameCount)
        .Property("audioTrackCount", &P::AudioTrackCount)
        .Property("audioOutputMode", &P::AudioOutputMode, &P::SetAudioOutputMode)
        .Property("controlledAudioTrackCount", &P::ControlledAudioTrackCount, &P::SetControlledAudioTrackCount)
        .Property("renderMode", &P::RenderMode, &P::SetRenderMode)
        .Property("targetTexture", &P::TargetTexture, &P::SetTargetTexture)
        .Property("prepareCompleted", &P::PrepareCompletedEvent)
        .Property("loopPointReached", &P::LoopPointReachedEvent)
        .Property("errorReceived", &P::ErrorReceivedEvent)
        .Method("Prepare", &P::Prepare)
        .Method("Play", &P::Play)
        .Method("Pause", &P::Pause)
        .Method("Stop", &P::Stop)
        .Method("EnableAudioTrack", &P::EnableAudioTrack)
        .Method("IsAudioTrackEnabled", &P::IsAudioTrackEnabled)
        .Method("SetTargetAudioSource", &P::SetTargetAudioSource)
        .Method("GetTargetAudioSource", &P::GetTargetAudioSource);
}

}  // namespace vornel
