/*
 * Registers PlaySoundSuccessEventArgs by name, with its base, default constructor, static EventId,
 * data fields, Fill and Clear. The SoundAgent header completes the type that the event's header
 * only forward declares.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/sound/PlaySoundSuccessEventArgs.h"
#include "platform/framework/sound/SoundAgent.h"

namespace vornel::fw {

void ReflectPlaySoundSuccessEventArgs() {
    using E = PlaySoundSuccessEventArgs;
    TypeBuilder<E>("PlaySoundSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("SoundAssetName", &E::SoundAssetName)
        .Field("SoundAgent", &E::SoundAgent)
        .Field("Duration", &E::Duration)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
