/*
 * Registers PlaySoundFailureEventArgs by name, with its base, default constructor, static EventId,
 * data fields, Fill and Clear. The PlaySoundParams header supplies the full type of a class that
 * the event's own header only forward declares.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/sound/PlaySoundFailureEventArgs.h"
#include "platform/framework/sound/PlaySoundParams.h"

namespace vornel::fw {

void ReflectPlaySoundFailureEventArgs() {
    using E = PlaySoundFailureEventArgs;
    TypeBuilder<E>("PlaySoundFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("SoundAssetName", &E::SoundAssetName)
        .Field("SoundGroupName", &E::SoundGroupName)
        .Field("PlaySoundParams", &E::PlaySoundParams)
        .Field("ErrorCode", &E::ErrorCode)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
