/*
 * Publishes SystemInfo as a static class, with the format query as a function and the rest as
 * properties.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/SystemInfo.h"

namespace vornel {

void ReflectSystemInfo() {
    // The properties are registered with a getter alone, so no setter is offered.
    reflection::StaticClass<SystemInfo>("SystemInfo")
        .Static("SupportsRenderTextureFormat", &SystemInfo::SupportsRenderTextureFormat)
        .StaticProperty("supportsImageEffects", &SystemInfo::SupportsImageEffects)
        .StaticProperty("supportsRenderTextures", &SystemInfo::SupportsRenderTextures)
        .StaticProperty("graphicsDeviceName", &SystemInfo::GraphicsDeviceName)
        .StaticProperty("maxTextureSize", &SystemInfo::MaxTextureSize);
}

}  // namespace vornel
