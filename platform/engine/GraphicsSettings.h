#pragma once

#include <cstdint>
#include <limits>

namespace vornel {

struct GraphicsState {
    std::int32_t globalMaximumLod = std::numeric_limits<std::int32_t>::max();
    float shadowDistance = 50;
    std::int32_t shadowCascades = 2;
    std::int32_t targetFrameRate = -1;
};

// Global rendering settings (headless: kept for the code that sets and reads them).
class GraphicsSettings {
public:
    static constexpr std::int32_t kDefaultFrameRate = 60;

    // The global shader level-of-detail limit.
    static std::int32_t GlobalMaximumLod();
    static void SetGlobalMaximumLod(std::int32_t lod);
    static float ShadowDistance();
    static void SetShadowDistance(float distance);
    static std::int32_t ShadowCascades();
    static void SetShadowCascades(std::int32_t cascades);
    // Frames per second for real-time runs; -1 (or 0) is the default of 60.
    static std::int32_t TargetFrameRate();
    static void SetTargetFrameRate(std::int32_t fps);
    static std::int32_t EffectiveFrameRate();

    // The running engine's settings, or process-wide ones when none runs.
    static GraphicsState& Current();
};

}  // namespace vornel
