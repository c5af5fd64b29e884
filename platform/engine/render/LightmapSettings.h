#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {

class Texture2D;

enum class LightmapsMode : std::int32_t { NonDirectional = 0, CombinedDirectional = 1 };

// One baked light map: its colour and direction textures.
class LightmapData final : public Object {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

// The running engine's baked light maps; headless, state for the code that sets and reads them.
class LightmapSettings {
public:
    static std::vector<std::shared_ptr<LightmapData>> Lightmaps();
    static void SetLightmaps(const std::vector<std::shared_ptr<LightmapData>>& lightmaps);
    static LightmapsMode Mode();
    static void SetMode(LightmapsMode mode);
};

}  // namespace vornel
