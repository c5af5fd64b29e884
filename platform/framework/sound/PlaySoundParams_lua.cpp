/*
 * Registers PlaySoundParams by name: two ways to make a record (the constructor and Create),
 * Clone, and the settings as plain fields. Values written through these fields are not checked
 * here; the agent clamps them when the sound begins.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/sound/PlaySoundParams.h"

namespace vornel::fw {

void ReflectPlaySoundParams() {
    using P = PlaySoundParams;
    TypeBuilder<P>("PlaySoundParams")
        .Constructor<>()
        .Static("Create", &P::Create)
        .Method("Clone", &P::Clone)
        .Field("Time", &P::Time)
        .Field("MuteInSoundGroup", &P::MuteInSoundGroup)
        .Field("Loop", &P::Loop)
        .Field("Priority", &P::Priority)
        .Field("VolumeInSoundGroup", &P::VolumeInSoundGroup)
        .Field("FadeInSeconds", &P::FadeInSeconds)
        .Field("Pitch", &P::Pitch)
        .Field("PanStereo", &P::PanStereo)
        .Field("SpatialBlend", &P::SpatialBlend)
        .Field("MaxDistance", &P::MaxDistance)
        .Field("DopplerLevel", &P::DopplerLevel);
}

}  // namespace vornel::fw
