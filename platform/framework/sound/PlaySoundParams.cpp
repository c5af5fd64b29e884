/*
 * Copies a record of play settings, so that a sound can keep the values it was given at the call.
 */
#include "platform/framework/sound/PlaySoundParams.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* PlaySoundParams::Type() const { return TypeRegistry::Instance().Find<PlaySoundParams>(); }

// Copies field by field: a setting added to the class but not here would reach the sound with its
// default value.
std::shared_ptr<PlaySoundParams> PlaySoundParams::Clone() const {
    auto copy = std::make_shared<PlaySoundParams>();
    copy->Time = Time;
    copy->MuteInSoundGroup = MuteInSoundGroup;
    copy->Loop = Loop;
    copy->Priority = Priority;
    copy->VolumeInSoundGroup = VolumeInSoundGroup;
    copy->FadeInSeconds = FadeInSeconds;
    copy->Pitch = Pitch;
    copy->PanStereo = PanStereo;
    copy->SpatialBlend = SpatialBlend;
    copy->MaxDistance = MaxDistance;
    copy->DopplerLevel = DopplerLevel;
    return copy;
}

}  // namespace vornel::fw
