#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {

class Texture2D;

enum class LightmapMode : std::int32_t { NonDirectional = 0, Directional = 1 };

// One baked light map: its colour and direction textures.
class Lightmap final : public Object {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

// The running engine's baked light maps; headless, state for the code that sets and reads them.
class SceneLightmaps {
public:
    static std::vector<std::shared_ptr<Lightmap>> Lightmaps();
    static void SetLightmaps(const std::vector<std::shared_ptr<Lightmap>>& lightmaps);
    static LightmapMode Mode();
    static void SetMode(LightmapMode mode);
};

}  // namespace vornel
