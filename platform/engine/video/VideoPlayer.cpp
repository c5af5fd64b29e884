/*
 * Runs a clip's clock in two stages: preparation, then playback. Prepare creates a job that either
 * holds the clip at once or is filled by a worker thread; Update collects a finished job through
 * DeliverPrepared and then moves the time with Advance. The job is the state shared with the
 * worker, and its done flag hands the result over; the rest belongs to the main thread. Play
 * before preparation just records a request that DeliverPrepared carries out. Frame numbers stored
 * in the job and at playback start hold the outcome and the first step of time back to a later
 * frame.
 */
#include "platform/engine/video/VideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <system_error>

#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"
#include "platform/engine/video/AudioSource.h"
#include "platform/engine/video/VideoClip.h"
#include "platform/engine/video/VideoDemuxer.h"

namespace vornel {
namespace {

// Frame deltas are floats: a clip's end is reached within this much of its length.
constexpr double kEndTolerance = 1e-6;

// The prefix must be given in lower case, since just the characters of s are lowered.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The location the demuxer opens: addresses as they are, "file://" addresses and paths as paths, relative
// paths below the content root.
std::string Locate(const std::string& url) {
    if (VideoDemuxer::IsNetworkAddress(url)) return url;
    std::string path = StartsWithNoCase(url, "file://") ? url.substr(7) : url;
    // A location with another scheme goes through unchanged, so that VideoDemuxer::Open refuses it
    // by name instead of it being looked up as a relative path.
    if (path.find("://") != std::string::npos || path.starts_with("/")) return path;
    return Application::ContentFile(path);
}

}  // namespace

VideoPlayer::VideoPlayer()
    : prepareCompleted_(std::make_shared<VideoPlayerEvent>()),
      loopPointReached_(std::make_shared<VideoPlayerEvent>()),
      errorReceived_(std::make_shared<VideoErrorEvent>()) {
    // The array's initializer leaves the tracks false, while they are meant to start enabled.
    trackEnabled_.fill(true);
}

// Destroying a joinable std::thread ends the program, so the worker must be joined or detached
// first.
VideoPlayer::~VideoPlayer() { CancelPrepare(); }

const TypeInfo* VideoPlayer::Type() const { return TypeRegistry::Instance().Find<VideoPlayer>(); }

std::shared_ptr<VideoPlayer> VideoPlayer::Self() { return std::static_pointer_cast<VideoPlayer>(shared_from_this()); }

void VideoPlayer::SetSource(VideoSource source) {
    if (source == source_) return;
    source_ = source;
    ResetSource();
}

void VideoPlayer::SetUrl(const std::string& url) {
    if (url == url_) return;
    url_ = url;
    // A url that is not the selected source is just stored; playback of the clip goes on.
    if (source_ == VideoSource::Url) ResetSource();
}

void VideoPlayer::SetClip(const std::shared_ptr<VideoClip>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (source_ == VideoSource::VideoClip) ResetSource();
}

void VideoPlayer::SetPlaybackSpeed(float speed) { playbackSpeed_ = std::isnan(speed) || speed < 0 ? 0.0f : speed; }

bool VideoPlayer::HasSomethingToPlay() const {
    return source_ == VideoSource::Url ? !url_.empty() : !IsNull(clip_);
}

// Unlike Stop, this also forgets the prepared clip, because it belongs to the former source.
void VideoPlayer::ResetSource() {
    CancelPrepare();
    prepared_.reset();
    playing_ = playRequested_ = paused_ = false;
    time_ = 0;
}

void VideoPlayer::CancelPrepare() {
    if (job_) job_->cancel = true;
    if (worker_.joinable()) {
        // The cancel flag interrupts a pending read, but not a name lookup: a worker that is not done yet is let
        // go (it owns its job and drops the outcome) so that the main thread never waits for the network.
        if (job_ && !job_->done.load(std::memory_order_acquire)) {
            worker_.detach();
        } else {
            worker_.join();
        }
    }
    // The worker keeps its own reference to the job. Dropping this one means DeliverPrepared never
    // sees the outcome and no event fires.
    job_.reset();
}

void VideoPlayer::Prepare() {
    if (prepared_ || job_) return;
    auto job = std::make_shared<PrepareJob>();
    // DeliverPrepared waits for a frame after this one, even when the job is already done below.
    job->requestFrame = vornel::Time::FrameCount();
    job_ = job;
    if (source_ == VideoSource::VideoClip) {
        if (IsNull(clip_)) {
            job->error = "VideoPlayer \"" + Name() + "\": no clip to play";
        } else {
            job->clip = clip_;
        }
        job->done = true;
        return;
    }
    if (url_.empty()) {
        job->error = "VideoPlayer \"" + Name() + "\": no url to play";
        job->done = true;
        return;
    }
    const std::string location = Locate(url_);
    try {
        // The job and location are captured by value and the player is not, so a detached worker
        // can outlive the player.
        worker_ = std::thread([job, location] {
            try {
                job->clip = VideoDemuxer::Open(location, &job->cancel);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program, so it is stored as
                // text for the main thread to report.
                job->error = e.what();
            } catch (...) {
                job->error = location + ": cannot be read";
            }
            // The release pairs with the acquire in DeliverPrepared: a thread that sees done also
            // sees the clip or error written before it.
            job->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        // No thread was started, so the job is finished here and its error is delivered like any
        // other.
        job->error = location + ": cannot be read: " + e.what();
        job->done = true;
    }
}

void VideoPlayer::DeliverPrepared() {
    if (!job_ || !job_->done.load(std::memory_order_acquire)) return;
    if (vornel::Time::FrameCount() <= job_->requestFrame) return;  // never in the frame that asked
    if (worker_.joinable()) worker_.join();
    // The job is taken out before handlers run, so a handler may call Prepare or change the source
    // and start a new one.
    auto job = std::move(job_);
    job_.reset();
    // Holds a reference so that the player stays alive while its handlers run.
    auto self = Self();
    if (!job->clip) {
        playRequested_ = false;
        paused_ = false;
        EngineLog::LogError(job->error);
        errorReceived_->Invoke(self, job->error);
        return;
    }
    prepared_ = job->clip;
    // The length was unknown until now, so a time set earlier is clamped again: 99 on a 10 second
    // clip becomes 10.
    SetTime(time_);
    if (playRequested_) {
        playRequested_ = false;
        // Playback starts before the event, so a handler that pauses or stops has the last word.
        StartPlaying();
    }
    prepareCompleted_->Invoke(self);
}

void VideoPlayer::Play() {
    paused_ = false;
    if (!prepared_) {
        // Stays set while the job runs; DeliverPrepared starts playback from it, or clears it on
        // an error.
        playRequested_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    // A clip that ran to its end plays again from the start.
    if (!isLooping_ && Length() > 0 && time_ >= Length() - kEndTolerance) time_ = 0;
    StartPlaying();
}

void VideoPlayer::StartPlaying() {
    playing_ = true;
    playFrame_ = vornel::Time::FrameCount();
}

void VideoPlayer::Pause() {
    if (!playing_ && !playRequested_) return;
    // A preparation under way is not cancelled; it completes without starting playback.
    playing_ = playRequested_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    CancelPrepare();
    playing_ = playRequested_ = paused_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    if (prepared_ && Length() > 0) seconds = std::min(seconds, Length());
    time_ = seconds;
}

std::int64_t VideoPlayer::Frame() const {
    if (!prepared_) return -1;
    const double rate = FrameRate();
    if (rate <= 0) return 0;
    // The tolerance absorbs rounding: a product of 74.9999999 counts as frame 75, not 74.
    auto frame = static_cast<std::int64_t>(std::floor(time_ * rate + kEndTolerance));
    // At the very end, 10 seconds at 25 frames per second gives 250, but the last of 250 frames is
    // 249.
    if (FrameCount() > 0) frame = std::min(frame, FrameCount() - 1);
    return std::max<std::int64_t>(frame, 0);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (!prepared_ || FrameRate() <= 0) return;
    // Frame 50 at 25 frames per second seeks to 2 seconds; SetTime limits a frame past the end to
    // the length.
    SetTime(static_cast<double>(std::max<std::int64_t>(frame, 0)) / FrameRate());
}

double VideoPlayer::Length() const { return prepared_ ? prepared_->Length() : 0; }
std::int32_t VideoPlayer::Width() const { return prepared_ ? prepared_->Width() : 0; }
std::int32_t VideoPlayer::Height() const { return prepared_ ? prepared_->Height() : 0; }
double VideoPlayer::FrameRate() const { return prepared_ ? prepared_->FrameRate() : 0; }
std::int64_t VideoPlayer::FrameCount() const { return prepared_ ? prepared_->FrameCount() : 0; }
std::int32_t VideoPlayer::AudioTrackCount() const { return prepared_ ? prepared_->AudioTrackCount() : 0; }

void VideoPlayer::SetControlledAudioTrackCount(std::int32_t count) {
    if (count < 0 || count > kMaxAudioTracks) {
        EngineLog::LogError("VideoPlayer \"" + Name() + "\": controlled audio track count " + std::to_string(count) +
                            " is outside 0.." + std::to_string(kMaxAudioTracks));
        return;
    }
    controlledAudioTrackCount_ = count;
}

// Logs on failure and is used by the setters; the getters test the range silently and return false
// or null.
bool VideoPlayer::AudioTrackInRange(std::int32_t track, const char* operation) const {
    if (track >= 0 && track < kMaxAudioTracks) return true;
    EngineLog::LogError("VideoPlayer \"" + Name() + "\": " + operation + ": audio track " + std::to_string(track) +
                        " is outside 0.." + std::to_string(kMaxAudioTracks - 1));
    return false;
}

void VideoPlayer::EnableAudioTrack(std::int32_t track, bool enabled) {
    if (AudioTrackInRange(track, "EnableAudioTrack")) trackEnabled_[static_cast<std::size_t>(track)] = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(std::int32_t track) const {
    return track >= 0 && track < kMaxAudioTracks && trackEnabled_[static_cast<std::size_t>(track)];
}

void VideoPlayer::SetTargetAudioSource(std::int32_t track, const std::shared_ptr<AudioSource>& source) {
    if (AudioTrackInRange(track, "SetTargetAudioSource")) trackTargets_[static_cast<std::size_t>(track)] = source;
}

std::shared_ptr<AudioSource> VideoPlayer::GetTargetAudioSource(std::int32_t track) const {
    if (track < 0 || track >= kMaxAudioTracks) return nullptr;
    return trackTargets_[static_cast<std::size_t>(track)].Lock();
}

void VideoPlayer::Start() {
    // Checking for something to play first keeps a player without a clip or url from reporting an
    // error at startup.
    if (playOnAwake_ && !IsPlaying() && HasSomethingToPlay()) Play();
}

void VideoPlayer::Update() {
    // Delivery comes first. Playback started by it is stamped with the current frame, so Advance
    // adds no time until the next one.
    DeliverPrepared();
    Advance();
}

void VideoPlayer::Advance() {
    if (!playing_ || !prepared_ || vornel::Time::FrameCount() <= playFrame_) return;
    const float dt = useUnscaledTime_ ? vornel::Time::UnscaledDeltaTime() : vornel::Time::DeltaTime();
    time_ += static_cast<double>(dt) * playbackSpeed_;
    const double length = Length();
    if (length <= 0 || time_ < length - kEndTolerance) return;
    if (isLooping_) {
        // Removes whole passes and keeps the remainder: with a length of 4, a time of 9.5 becomes
        // 1.5, and the event still fires once.
        time_ -= length * std::floor((time_ + kEndTolerance) / length);
        // A time just short of the end counts as a full pass: 7.9999995 minus 8 is slightly
        // negative and becomes 0.
        if (time_ < kEndTolerance) time_ = 0;
    } else {
        time_ = length;
        // Cleared before the event, so a handler may call Play, which starts again from 0 because
        // the time is at the end.
        playing_ = false;
    }
    loopPointReached_->Invoke(Self());
}

void VideoPlayer::OnDestroy() {
    CancelPrepare();
    playing_ = playRequested_ = false;
}

}  // namespace vornel
