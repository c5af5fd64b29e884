/*
 * Holds the state of one voice: which clip it plays, where in the clip it is, its settings and its
 * fade. Begin loads a sound into the agent and Clear empties it again; StartFade only records a
 * fade. Time and fade are moved on from outside by the sound manager, and Volume combines the
 * result with the group's state when asked.
 */
#include "platform/framework/sound/SoundAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/sound/PlaySoundParams.h"
#include "platform/framework/sound/SoundGroup.h"

namespace vornel::fw {

namespace {

// NaN needs its own test because std::clamp would pass it through; it becomes the low bound.
float Clamped(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

}  // namespace

const TypeInfo* SoundAgent::Type() const { return TypeRegistry::Instance().Find<SoundAgent>(); }

float SoundAgent::Length() const { return clip_ ? clip_->Length() : 0.0f; }

// A free agent has length 0, so its time stays 0.
void SoundAgent::SetTime(float seconds) { time_ = Clamped(seconds, 0.0f, Length()); }

void SoundAgent::SetVolumeInSoundGroup(float value) { volumeInSoundGroup_ = Clamped(value, 0.0f, 1.0f); }

// A negative pitch is kept as it is; the manager advances time by its absolute value.
void SoundAgent::SetPitch(float value) { pitch_ = std::isnan(value) ? 1.0f : value; }

void SoundAgent::SetPanStereo(float value) { panStereo_ = Clamped(value, -1.0f, 1.0f); }

void SoundAgent::SetSpatialBlend(float value) { spatialBlend_ = Clamped(value, 0.0f, 1.0f); }

void SoundAgent::SetMaxDistance(float value) { maxDistance_ = std::isnan(value) ? 0.0f : std::max(value, 0.0f); }

void SoundAgent::SetDopplerLevel(float value) { dopplerLevel_ = Clamped(value, 0.0f, 5.0f); }

bool SoundAgent::Mute() const {
    auto group = group_.lock();
    return muteInSoundGroup_ || (group && group->Mute());
}

float SoundAgent::Volume() const {
    if (IsFree() || Mute()) return 0.0f;
    auto group = group_.lock();
    // With group volume 0.5, own volume 0.8 and a fade halfway at 0.5, the result is 0.2. An agent
    // whose group is gone counts the group as 1.
    return (group ? group->Volume() : 1.0f) * volumeInSoundGroup_ * fade_;
}

Vector3 SoundAgent::Position() const {
    auto t = GetTransform();
    return t ? t->Position() : Vector3();
}

void SoundAgent::Begin(std::int32_t serialId, const std::string& soundAssetName, std::shared_ptr<AudioClip> clip,
                       const PlaySoundParams& settings, std::int32_t frame) {
    serialId_ = serialId;
    soundAssetName_ = soundAssetName;
    clip_ = std::move(clip);
    loop_ = settings.Loop;
    priority_ = settings.Priority;
    muteInSoundGroup_ = settings.MuteInSoundGroup;
    // The setters bring raw settings into range: a volume of 1.5 becomes 1.
    SetVolumeInSoundGroup(settings.VolumeInSoundGroup);
    SetPitch(settings.Pitch);
    SetPanStereo(settings.PanStereo);
    SetSpatialBlend(settings.SpatialBlend);
    SetMaxDistance(settings.MaxDistance);
    SetDopplerLevel(settings.DopplerLevel);
    // Must come after clip_ is set, since SetTime clamps to the clip's length.
    SetTime(settings.Time);
    paused_ = false;
    startFrame_ = frame;
    fade_ = fadeFrom_ = fadeTo_ = 1;
    fadeSeconds_ = fadeElapsed_ = 0;
    fadeEnd_ = FadeEnd::None;
    if (settings.FadeInSeconds > 0) {
        fade_ = 0;
        StartFade(1, settings.FadeInSeconds, FadeEnd::None, frame);
    }
}

void SoundAgent::StartFade(float target, float seconds, FadeEnd end, std::int32_t frame) {
    // Starts from the present factor, so a fade that interrupts another one makes no jump.
    fadeFrom_ = fade_;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    fadeFrame_ = frame;
    fadeEnd_ = end;
}

// Loop, priority and the other settings keep their old values, as Begin overwrites them. The
// caller must unload the returned clip.
std::shared_ptr<AudioClip> SoundAgent::Clear() {
    auto clip = std::move(clip_);
    clip_.reset();
    serialId_ = 0;
    soundAssetName_.clear();
    time_ = 0;
    paused_ = false;
    binding_.Reset();
    bound_ = false;
    fade_ = fadeFrom_ = fadeTo_ = 1;
    fadeSeconds_ = fadeElapsed_ = 0;
    fadeEnd_ = FadeEnd::None;
    return clip;
}

}  // namespace vornel::fw
