#pragma once

#include <string>

#include "platform/engine/render/RenderTexture.h"

namespace vornel {

// What the graphics device can do. The headless device renders into every render texture format and supports
// image effects and render textures.
class GraphicsDevice {
public:
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    static bool SupportsImageEffects() { return true; }
    static bool SupportsRenderTextures() { return true; }
    static std::string Name() { return "Headless"; }
    static std::int32_t MaxTextureSize() { return RenderTexture::kMaxSide; }
};

}  // namespace vornel
