#pragma once

#include <cstdint>

#include "platform/core/Color.h"

namespace vornel {

enum class FogMode : std::int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The running engine's scene-wide rendering settings (fog, ambient light); headless, state for the code that
// sets and reads them. A new engine starts with the defaults.
class SceneLighting {
public:
    static bool Fog();
    static void SetFog(bool fog);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static Color FogColor();
    static void SetFogColor(const Color& color);
    static float FogDensity();
    static void SetFogDensity(float density);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
    static float AmbientIntensity();
    static void SetAmbientIntensity(float intensity);
};

}  // namespace vornel
