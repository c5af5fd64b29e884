/*
 * Keeps the running engine's list of baked light maps and its mode in one State record, reached
 * through S() by the static accessors.
 */
#include "platform/engine/render/SceneLightmaps.h"

#include "platform/core/Type.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/EngineLocal.h"

namespace vornel {
namespace {

struct State {
    std::vector<std::shared_ptr<Lightmap>> lightmaps;
    LightmapMode mode = LightmapMode::NonDirectional;
};

State& S() {
    static auto* local = new EngineLocal<State>;
    return local->Get();
}

}  // namespace

const TypeInfo* Lightmap::Type() const { return TypeRegistry::Instance().Find<Lightmap>(); }

// Returns a copy of the list, so adding to it changes nothing until SetLightmaps, while the
// Lightmap objects themselves are shared.
std::vector<std::shared_ptr<Lightmap>> SceneLightmaps::Lightmaps() { return S().lightmaps; }
void SceneLightmaps::SetLightmaps(const std::vector<std::shared_ptr<Lightmap>>& lightmaps) {
    S().lightmaps = lightmaps;
}
LightmapMode SceneLightmaps::Mode() { return S().mode; }
void SceneLightmaps::SetMode(LightmapMode mode) { S().mode = mode; }

}  // namespace vornel
