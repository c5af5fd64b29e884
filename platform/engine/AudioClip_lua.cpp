/*
 * Describes AudioClip for reflection with getters alone and no constructor, in keeping with clips
 * that do not change once made.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/AudioClip.h"

namespace vornel {

void ReflectAudioClip() {
    TypeBuilder<AudioClip>("AudioClip")
        .Property("name", &AudioClip::Name)
        .Property("length", &AudioClip::Length)
        .Property("channels", &AudioClip::Channels)
        .Property("frequency", &AudioClip::Frequency)
        .Property("samples", &AudioClip::Samples);
}

}  // namespace vornel
