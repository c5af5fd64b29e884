/*
 * Registers AudioSource with the reflection system as a default-constructible component whose
 * volume and mute can be read and set.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/video/AudioSource.h"

namespace vornel {

void ReflectAudioSource() {
    TypeBuilder<AudioSource>("AudioSource")
        .Base<Component>()
        .Constructor<>()
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::Mute, &AudioSource::SetMute);
}

}  // namespace vornel
