/*
 * Publishes the scene-wide fog and ambient settings as one static class whose properties pair a
 * SceneLighting getter with its setter, so script writes land in the same record C++ code reads.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/SceneLighting.h"

namespace vornel {

void ReflectSceneLighting() {
    using RS = SceneLighting;
    // These numbers repeat the FogMode enumerators by hand; change both together.
    ReflectEnum<FogMode>("FogMode", {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});
    reflection::StaticClass<RS>("SceneLighting")
        .StaticProperty("fog", &RS::Fog, &RS::SetFog)
        .StaticProperty("fogMode", &RS::GetFogMode, &RS::SetFogMode)
        .StaticProperty("fogColor", &RS::FogColor, &RS::SetFogColor)
        .StaticProperty("fogDensity", &RS::FogDensity, &RS::SetFogDensity)
        .StaticProperty("fogStartDistance", &RS::FogStartDistance, &RS::SetFogStartDistance)
        .StaticProperty("fogEndDistance", &RS::FogEndDistance, &RS::SetFogEndDistance)
        .StaticProperty("ambientLight", &RS::AmbientLight, &RS::SetAmbientLight)
        .StaticProperty("ambientIntensity", &RS::AmbientIntensity, &RS::SetAmbientIntensity);
}

}  // namespace vornel
