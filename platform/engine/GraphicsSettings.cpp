/*
 * Reads and writes the rendering settings through Current, which picks the running engine's state
 * or a process-wide fallback on each call. A value set while no engine runs therefore lands in the
 * fallback, not in an engine's state.
 */
#include "platform/engine/GraphicsSettings.h"

#include "platform/engine/Engine.h"

namespace vornel {

GraphicsState& GraphicsSettings::Current() {
    if (Engine* e = Engine::Current()) return e->Graphics();
    static GraphicsState idle;
    return idle;
}

std::int32_t GraphicsSettings::GlobalMaximumLod() { return Current().globalMaximumLod; }
void GraphicsSettings::SetGlobalMaximumLod(std::int32_t lod) { Current().globalMaximumLod = lod; }
float GraphicsSettings::ShadowDistance() { return Current().shadowDistance; }
void GraphicsSettings::SetShadowDistance(float distance) { Current().shadowDistance = distance; }
std::int32_t GraphicsSettings::ShadowCascades() { return Current().shadowCascades; }
void GraphicsSettings::SetShadowCascades(std::int32_t cascades) { Current().shadowCascades = cascades; }
std::int32_t GraphicsSettings::TargetFrameRate() { return Current().targetFrameRate; }
void GraphicsSettings::SetTargetFrameRate(std::int32_t fps) { Current().targetFrameRate = fps; }

// Turns the stored rate into a usable one: 30 stays 30, while -1 and 0 both give 60.
std::int32_t GraphicsSettings::EffectiveFrameRate() {
    std::int32_t fps = Current().targetFrameRate;
    return fps > 0 ? fps : kDefaultFrameRate;
}

}  // namespace vornel
