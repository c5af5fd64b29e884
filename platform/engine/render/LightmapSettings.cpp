/*
 * Stores the light maps and their mode per engine, with plain getters and setters over one shared
 * state.
 */
#include "platform/engine/render/LightmapSettings.h"

#include "platform/core/Type.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/EngineLocal.h"

namespace vornel {
namespace {

struct State {
    std::vector<std::shared_ptr<LightmapData>> lightmaps;
    LightmapsMode mode = LightmapsMode::NonDirectional;
};

State& S() {
    static auto* local = new EngineLocal<State>;
    return local->Get();
}

}  // namespace

const TypeInfo* LightmapData::Type() const { return TypeRegistry::Instance().Find<LightmapData>(); }

// Copies the list but shares its entries: changing an entry's texture is seen by everyone, while
// adding to the returned list needs SetLightmaps to take effect.
std::vector<std::shared_ptr<LightmapData>> LightmapSettings::Lightmaps() { return S().lightmaps; }
void LightmapSettings::SetLightmaps(const std::vector<std::shared_ptr<LightmapData>>& lightmaps) {
    S().lightmaps = lightmaps;
}
LightmapsMode LightmapSettings::Mode() { return S().mode; }
void LightmapSettings::SetMode(LightmapsMode mode) { S().mode = mode; }

}  // namespace vornel
