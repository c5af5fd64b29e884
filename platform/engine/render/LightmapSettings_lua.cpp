/*
 * Exposes the light map data, its mode enum and the settings to reflection, converting the list
 * between a C++ vector and a script array.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/LightmapSettings.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectLightmapSettings() {
    ReflectEnum<LightmapsMode>("LightmapsMode", {{"NonDirectional", 0}, {"CombinedDirectional", 1}});
    TypeBuilder<LightmapData>("LightmapData")
        .Constructor<>()
        .Field("lightmapColor", &LightmapData::lightmapColor)
        .Field("lightmapDir", &LightmapData::lightmapDir);
    using Maps = lua::Array<std::shared_ptr<LightmapData>>;
    // The unary plus turns each lambda into a plain function pointer. Reading gives a fresh array,
    // so a script that alters it must assign it back.
    reflection::StaticClass<LightmapSettings>("LightmapSettings")
        .StaticProperty("lightmaps", +[] { return Maps(LightmapSettings::Lightmaps()); },
                        +[](Maps maps) { LightmapSettings::SetLightmaps(maps); })
        .StaticProperty("lightmapsMode", &LightmapSettings::Mode, &LightmapSettings::SetMode);
}

}  // namespace vornel
