/*
 * Registers SoundAgent by name as a Component. State that the manager controls, such as the serial
 * id, the clip, the pause state and the position, is bound with a getter alone, while the sound's
 * settings and its time also get a setter.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundGroup.h"

namespace vornel::fw {

void ReflectSoundAgent() {
    using A = SoundAgent;
    // The setters bound here are the class's own, so values written by name pass the same clamping
    // as those from Begin. There is no constructor entry: the sound manager makes agents by adding
    // them to the objects of a group.
    TypeBuilder<A>("SoundAgent")
        .Base<Component>()
        .Property("SerialId", &A::SerialId)
        .Property("IsFree", &A::IsFree)
        .Property("SoundAssetName", &A::SoundAssetName)
        .Property("AudioClip", &A::Clip)
        .Property("SoundGroup", &A::GetSoundGroup)
        .Property("IsPlaying", &A::IsPlaying)
        .Property("IsPaused", &A::IsPaused)
        .Property("Length", &A::Length)
        .Property("Time", &A::GetTime, &A::SetTime)
        .Property("Loop", &A::Loop, &A::SetLoop)
        .Property("Priority", &A::Priority, &A::SetPriority)
        .Property("MuteInSoundGroup", &A::MuteInSoundGroup, &A::SetMuteInSoundGroup)
        .Property("VolumeInSoundGroup", &A::VolumeInSoundGroup, &A::SetVolumeInSoundGroup)
        .Property("Mute", &A::Mute)
        .Property("Volume", &A::Volume)
        .Property("Pitch", &A::Pitch, &A::SetPitch)
        .Property("PanStereo", &A::PanStereo, &A::SetPanStereo)
        .Property("SpatialBlend", &A::SpatialBlend, &A::SetSpatialBlend)
        .Property("MaxDistance", &A::MaxDistance, &A::SetMaxDistance)
        .Property("DopplerLevel", &A::DopplerLevel, &A::SetDopplerLevel)
        .Property("BindingObject", &A::BindingObject)
        .Property("Position", &A::Position);
}

}  // namespace vornel::fw
