/*
 * Turns an optional entity into the scene object a sound is tied to and hands the request on to
 * the sound component, whose result goes back unchanged.
 */
#include "src/util/SoundExtension.h"

#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/sound/SoundComponent.h"

namespace vornel::game {

std::int32_t SoundExtension::PlayBindSound(const std::shared_ptr<fw::SoundComponent>& sound, const std::string& asset,
                                           const std::string& group, std::int32_t priority,
                                           const std::shared_ptr<fw::PlaySoundParams>& parameters,
                                           const std::shared_ptr<fw::Entity>& entity) {
    if (IsNull(sound)) return 0;
    // The entity is checked before Handle is called through it; a null binding is passed on as it
    // is.
    std::shared_ptr<SceneObject> binding = IsNull(entity) ? nullptr : entity->Handle();
    return sound->PlaySound(asset, group, priority, parameters, binding);
}

}  // namespace vornel::game
