/*
 * Registers PlayBindSound as an extension, so its first parameter, the sound component, acts as
 * the receiver of a script's method call.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/sound/PlaySoundParams.h"
#include "platform/framework/sound/SoundComponent.h"
#include "src/util/SoundExtension.h"

namespace vornel::game {

void ReflectSoundExtension() {
    using X = SoundExtension;
    reflection::StaticClass<X>("SoundExtension").Extension("PlayBindSound", &X::PlayBindSound);
}

}  // namespace vornel::game
