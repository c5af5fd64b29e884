/*
 * Exposes a sound group to scripts, which can tune its volume, mute switch and replacement rule
 * and can list its agents.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

void ReflectSoundGroup() {
    using G = SoundGroup;
    // Properties given no setter, such as Name and sceneObject, are read-only. There is no
    // constructor entry, so groups come from SoundComponent::AddSoundGroup.
    TypeBuilder<G>("SoundGroup")
        .Property("Name", &G::Name)
        .Property("AvoidBeingReplacedBySamePriority", &G::AvoidBeingReplacedBySamePriority,
                  &G::SetAvoidBeingReplacedBySamePriority)
        .Property("Mute", &G::Mute, &G::SetMute)
        .Property("Volume", &G::Volume, &G::SetVolume)
        .Property("SoundAgentCount", &G::SoundAgentCount)
        .Property("sceneObject", &G::GetSceneObject)
        .Method("GetAllSoundAgents", &G::GetAllSoundAgents);
}

}  // namespace vornel::fw
