#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vornel::fw {
class Entity;
class PlaySoundParams;
class SoundComponent;
}  // namespace vornel::fw

namespace vornel::game {

// Operations scripts call as methods of the sound manager (`ClientApp.Sound:PlayBindSound(...)`).
class SoundExtension {
public:
    // Plays the sound bound to the entity's object (it follows the entity and stops when the object goes);
    // without an entity the sound plays unbound. Returns the sound's serial id; 0 without a sound manager.
    static std::int32_t PlayBindSound(const std::shared_ptr<fw::SoundComponent>& sound, const std::string& asset,
                                      const std::string& group, std::int32_t priority,
                                      const std::shared_ptr<fw::PlaySoundParams>& parameters,
                                      const std::shared_ptr<fw::Entity>& entity);
};

}  // namespace vornel::game
