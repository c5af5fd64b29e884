#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"

namespace vornel {
class AudioClip;
class SceneObject;
}  // namespace vornel

namespace vornel::fw {

class PlaySoundParams;
class ResourceComponent;
class SoundGroup;

// One voice of a sound group, on its own object below the group's object. It holds at most one sound at a
// time, from the moment its clip arrived until it ends, is stopped or is replaced; then it is free again
// (SerialId 0) and serves the group's next sound. The sound manager drives it in its Update: the headless
// engine renders nothing, so a sound "plays" by its time advancing at |Pitch| times unscaled (real) time.
class SoundAgent final : public Component {
public:
    const TypeInfo* Type() const override;

    // The sound's serial id; 0 while free.
    std::int32_t SerialId() const { return serialId_; }
    bool IsFree() const { return serialId_ == 0; }
    const std::string& SoundAssetName() const { return soundAssetName_; }
    std::shared_ptr<AudioClip> Clip() const { return clip_; }
    std::shared_ptr<SoundGroup> GetSoundGroup() const { return group_.lock(); }

    // Holds a sound that is not paused (fading out included).
    bool IsPlaying() const { return serialId_ != 0 && !paused_; }
    bool IsPaused() const { return serialId_ != 0 && paused_; }
    // The clip's length in seconds; 0 while free.
    float Length() const;
    // Seconds into the clip (0 to Length).
    float GetTime() const { return time_; }
    void SetTime(float seconds);

    bool Loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    std::int32_t Priority() const { return priority_; }
    void SetPriority(std::int32_t value) { priority_ = value; }
    bool MuteInSoundGroup() const { return muteInSoundGroup_; }
    void SetMuteInSoundGroup(bool value) { muteInSoundGroup_ = value; }
    float VolumeInSoundGroup() const { return volumeInSoundGroup_; }
    void SetVolumeInSoundGroup(float value);
    // Muted by its group or in its group.
    bool Mute() const;
    // What is heard: 0 when muted or free, else the group's volume x VolumeInSoundGroup x the fade.
    float Volume() const;
    float Pitch() const { return pitch_; }
    void SetPitch(float value);
    float PanStereo() const { return panStereo_; }
    void SetPanStereo(float value);
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float value);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float value);
    float DopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float value);

    // The object the sound follows; none when it is not bound (or the object is gone).
    std::shared_ptr<SceneObject> BindingObject() const { return binding_.Lock(); }
    // The agent object's world position: the bound object's, the position given to PlaySound, or the sound
    // manager's.
    Vector3 Position() const;

private:
    friend class SoundComponent;

    enum class FadeEnd { None, Stop, Pause };

    void Begin(std::int32_t serialId, const std::string& soundAssetName, std::shared_ptr<AudioClip> clip,
               const PlaySoundParams& settings, std::int32_t frame);
    void StartFade(float target, float seconds, FadeEnd end, std::int32_t frame);
    // Forgets the sound; returns the clip it held.
    std::shared_ptr<AudioClip> Clear();

    std::weak_ptr<SoundGroup> group_;
    std::weak_ptr<ResourceComponent> source_;
    std::int32_t serialId_ = 0;
    std::string soundAssetName_;
    std::shared_ptr<AudioClip> clip_;
    float time_ = 0;
    bool loop_ = false;
    std::int32_t priority_ = 0;
    bool muteInSoundGroup_ = false;
    float volumeInSoundGroup_ = 1;
    float pitch_ = 1;
    float panStereo_ = 0;
    float spatialBlend_ = 0;
    float maxDistance_ = 100;
    float dopplerLevel_ = 1;
    bool paused_ = false;
    Ref<SceneObject> binding_;
    bool bound_ = false;
    std::int32_t startFrame_ = 0;
    std::uint64_t playOrder_ = 0;
    // The fade factor moves from fadeFrom_ to fadeTo_ over fadeSeconds_, counted from the frame after fadeFrame_.
    float fade_ = 1;
    float fadeFrom_ = 1;
    float fadeTo_ = 1;
    float fadeSeconds_ = 0;
    float fadeElapsed_ = 0;
    std::int32_t fadeFrame_ = 0;
    FadeEnd fadeEnd_ = FadeEnd::None;
};

}  // namespace vornel::fw
