/*
 * Registers three static colour functions with reflection, each under its C++ name, so callers can
 * look them up by string.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "src/util/ColorUtility.h"

namespace vornel::game {

void ReflectColorUtility() {
    using X = ColorUtility;
    reflection::StaticClass<X>("ColorUtility")
        .Static("HexToColor", &X::HexToColor)
        .Static("ParticleColor", &X::ParticleColor)
        .Static("PlayColor", &X::PlayColor);
}

}  // namespace vornel::game
