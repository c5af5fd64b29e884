/*
 * Exposes Lightmap objects and the SceneLightmaps state to scripts, with two small adapters
 * converting between the C++ vector and the script array type.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/SceneLightmaps.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {
namespace {

using Maps = lua::Array<std::shared_ptr<Lightmap>>;
// The array is built from a copy, so a script that alters it must assign it back to change the
// engine's list.
Maps Lightmaps() { return Maps(SceneLightmaps::Lightmaps()); }
void SetLightmaps(Maps maps) { SceneLightmaps::SetLightmaps(maps); }

}  // namespace

void ReflectSceneLightmaps() {
    ReflectEnum<LightmapMode>("LightmapMode", {{"NonDirectional", 0}, {"Directional", 1}});
    TypeBuilder<Lightmap>("Lightmap")
        .Constructor<>()
        .Field("lightmapColor", &Lightmap::lightmapColor)
        .Field("lightmapDir", &Lightmap::lightmapDir);
    reflection::StaticClass<SceneLightmaps>("SceneLightmaps")
        .StaticProperty("lightmaps", &Lightmaps, &SetLightmaps)
        .StaticProperty("mode", &SceneLightmaps::Mode, &SceneLightmaps::SetMode);
}

}  // namespace vornel
