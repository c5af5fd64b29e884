#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Component.h"
#include "platform/engine/video/VideoEvent.h"

namespace vornel {

class AudioSource;
class RenderTexture;
class VideoClip;

// What a video player plays: its `clip` (the default), or the file or address in its `url`.
enum class VideoSource : std::int32_t { VideoClip = 0, Url = 1 };
// Where the sound goes; the headless engine plays none, the choice is state.
enum class VideoAudioOutputMode : std::int32_t { None = 0, AudioSource = 1 };
// Where the picture goes; the headless engine draws none, the choice is state.
enum class VideoRenderMode : std::int32_t { None = 0, RenderTexture = 1 };

// Plays a video on a scene object. The headless engine decodes no frames: playing is the clock of the clip
// (time and frame) advancing with the engine's frame time, from the clip's true length read from the file.
//
// Preparing reads the container's facts (VideoDemuxer) on a worker thread for a url, or takes them from the
// clip; the outcome arrives on the main thread in the player's Update of a later frame, never inside the call:
// prepareCompleted, or errorReceived (the message names the file or address and is also logged as an error)
// for a file that is missing, cannot be read or is not a video. Play prepares first when needed and starts
// as soon as preparation completes. Time then advances, from the frame after playback started, by the frame's
// scaled delta (or unscaled, with useUnscaledTime) times playbackSpeed. At the clip's end loopPointReached
// fires once; a looping player starts the clip again (at most one notification per frame), another stops
// at the end. A clip of unknown length (0) plays on without an end. Everything but the worker runs on the
// main thread, which never waits for it: a preparation that is dropped (Stop, a new source, destruction) is
// cancelled and its worker let go.
class VideoPlayer final : public Component {
public:
    // Tracks 0 to kMaxAudioTracks - 1 can be controlled.
    static constexpr std::int32_t kMaxAudioTracks = 64;

    VideoPlayer();
    ~VideoPlayer() override;
    const TypeInfo* Type() const override;

    // Changing what plays (the source, or the url or clip the source selects) stops the player and drops its
    // preparation.
    VideoSource Source() const { return source_; }
    void SetSource(VideoSource source);
    // A file path or an "http://", "https://" or "file://" address. A relative path is below the content root
    // (Application::ContentPath()).
    const std::string& Url() const { return url_; }
    void SetUrl(const std::string& url);
    std::shared_ptr<VideoClip> Clip() const { return clip_; }
    void SetClip(const std::shared_ptr<VideoClip>& clip);

    bool IsLooping() const { return isLooping_; }
    void SetLooping(bool looping) { isLooping_ = looping; }
    // Plays at the component's Start when it has something to play (a clip, or a url). Default true.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Clip seconds per frame second; negative or not-a-number speeds are treated as 0. Default 1.
    float PlaybackSpeed() const { return playbackSpeed_; }
    void SetPlaybackSpeed(float speed);
    // Advance with unscaled frame time instead of scaled. Default false.
    bool UseUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    // Starts preparing; nothing while prepared or preparing.
    void Prepare();
    bool IsPrepared() const { return prepared_ != nullptr; }
    bool IsPreparing() const { return job_ != nullptr; }
    void Play();
    // Keeps the time; Play goes on from it. Also cancels a start that waits for preparation.
    void Pause();
    // Stops and goes back to time 0; a preparation under way is dropped without notification. What was
    // prepared stays prepared.
    void Stop();
    // Playing, or about to play as soon as preparation completes.
    bool IsPlaying() const { return playing_ || playRequested_; }
    bool IsPaused() const { return paused_; }

    // Seconds into the clip. Setting seeks: values are clamped to 0..length once prepared.
    double GetTime() const { return time_; }
    void SetTime(double seconds);
    // The frame shown at the time; -1 until prepared. Setting seeks to the frame's start (once prepared).
    std::int64_t Frame() const;
    void SetFrame(std::int64_t frame);

    // Facts of what was prepared; 0 until then.
    std::shared_ptr<VideoClip> PreparedClip() const { return prepared_; }
    double Length() const;
    std::int32_t Width() const;
    std::int32_t Height() const;
    double FrameRate() const;
    std::int64_t FrameCount() const;
    std::int32_t AudioTrackCount() const;

    VideoAudioOutputMode AudioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    // How many tracks the player's track settings apply to (0 to kMaxAudioTracks).
    std::int32_t ControlledAudioTrackCount() const { return controlledAudioTrackCount_; }
    void SetControlledAudioTrackCount(std::int32_t count);
    // Tracks are enabled until disabled. A track outside 0..kMaxAudioTracks-1 is an error log and ignored.
    void EnableAudioTrack(std::int32_t track, bool enabled);
    bool IsAudioTrackEnabled(std::int32_t track) const;
    void SetTargetAudioSource(std::int32_t track, const std::shared_ptr<AudioSource>& source);
    std::shared_ptr<AudioSource> GetTargetAudioSource(std::int32_t track) const;

    VideoRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(VideoRenderMode mode) { renderMode_ = mode; }
    // The texture the picture would be drawn into (render mode RenderTexture); the headless engine draws
    // nothing. Whoever made it releases it and clears the target.
    std::shared_ptr<RenderTexture> TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(const std::shared_ptr<RenderTexture>& texture) { targetTexture_ = texture; }

    VideoPlayerEvent& PrepareCompleted() { return *prepareCompleted_; }
    VideoPlayerEvent& LoopPointReached() { return *loopPointReached_; }
    VideoErrorEvent& ErrorReceived() { return *errorReceived_; }
    const std::shared_ptr<VideoPlayerEvent>& PrepareCompletedEvent() const { return prepareCompleted_; }
    const std::shared_ptr<VideoPlayerEvent>& LoopPointReachedEvent() const { return loopPointReached_; }
    const std::shared_ptr<VideoErrorEvent>& ErrorReceivedEvent() const { return errorReceived_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One preparation: the worker writes the clip or the error, then sets done.
    struct PrepareJob {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        std::shared_ptr<VideoClip> clip;
        std::string error;
        std::int32_t requestFrame = 0;
    };

    bool HasSomethingToPlay() const;
    void ResetSource();
    void CancelPrepare();
    void DeliverPrepared();
    void StartPlaying();
    void Advance();
    bool AudioTrackInRange(std::int32_t track, const char* operation) const;
    std::shared_ptr<VideoPlayer> Self();

    VideoSource source_ = VideoSource::VideoClip;
    std::string url_;
    std::shared_ptr<VideoClip> clip_;
    bool isLooping_ = false;
    bool playOnAwake_ = true;
    float playbackSpeed_ = 1;
    bool useUnscaledTime_ = false;

    std::shared_ptr<PrepareJob> job_;
    std::thread worker_;
    std::shared_ptr<VideoClip> prepared_;
    bool playing_ = false;
    bool playRequested_ = false;
    bool paused_ = false;
    std::int32_t playFrame_ = 0;  // the frame playback (re)started in; time advances from the next one
    double time_ = 0;

    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::None;
    std::int32_t controlledAudioTrackCount_ = 0;
    std::array<bool, kMaxAudioTracks> trackEnabled_{};
    std::array<Ref<AudioSource>, kMaxAudioTracks> trackTargets_{};
    VideoRenderMode renderMode_ = VideoRenderMode::None;
    std::shared_ptr<RenderTexture> targetTexture_;

    std::shared_ptr<VideoPlayerEvent> prepareCompleted_;
    std::shared_ptr<VideoPlayerEvent> loopPointReached_;
    std::shared_ptr<VideoErrorEvent> errorReceived_;
};

}  // namespace vornel
