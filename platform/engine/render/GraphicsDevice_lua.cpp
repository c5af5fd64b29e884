/*
 * Exposes the device's capabilities to reflection as a class of statics. The format query needs an
 * argument and is bound as a function; the getters without arguments become properties that have
 * no setter.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/GraphicsDevice.h"

namespace vornel {

void ReflectGraphicsDevice() {
    reflection::StaticClass<GraphicsDevice>("GraphicsDevice")
        .Static("SupportsRenderTextureFormat", &GraphicsDevice::SupportsRenderTextureFormat)
        .StaticProperty("supportsImageEffects", &GraphicsDevice::SupportsImageEffects)
        .StaticProperty("supportsRenderTextures", &GraphicsDevice::SupportsRenderTextures)
        .StaticProperty("name", &GraphicsDevice::Name)
        .StaticProperty("maxTextureSize", &GraphicsDevice::MaxTextureSize);
}

}  // namespace vornel
