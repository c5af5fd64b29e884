#pragma once

#include "platform/engine/Component.h"

namespace vornel {

// Where a video player sends a sound track (VideoPlayer::SetTargetAudioSource). The headless engine plays no
// audio: the source is the volume and mute state that scripts and tests read and set.
class AudioSource final : public Component {
public:
    const TypeInfo* Type() const override;

    // 0 to 1; other values are clamped.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }

private:
    float volume_ = 1;
    bool mute_ = false;
};

}  // namespace vornel
