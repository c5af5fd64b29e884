#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace vornel {
class SceneObject;
}

namespace vornel::game {

// Hex colours and hit tints.
class ColorUtility {
public:
    // "#RRGGBB", "0xRRGGBBAA", "RRGGBB" and the like: every "0x" and "#" is removed, then digits 1-2, 3-4 and 5-6
    // are red, green and blue, and 7-8 alpha when exactly eight digits remain (else alpha 255); each channel is
    // divided by 255. Throws std::invalid_argument for fewer than six digits left or a character that is not a
    // hex digit.
    static Color HexToColor(const std::string& hex);
    // Sets the start colour of every particle system under the object (active ones).
    static void ParticleColor(const std::shared_ptr<SceneObject>& object, const std::string& hex);
    // Tints every renderer under the object (active ones) through its property block: "_Value" to `value` and
    // "_Hitcolor" to the colour, each where the renderer's own material has it. After `delayMs` milliseconds of
    // game time (a one-shot timer on the registry's game-time wheel) "_Value" goes back to 0. Without the
    // registry's timer component the tint stays and a warning is logged. Returns the timer's id, 0 without one.
    static std::int32_t PlayColor(const std::shared_ptr<SceneObject>& object, const std::string& hex, float value,
                                  std::int32_t delayMs);
};

}  // namespace vornel::game
