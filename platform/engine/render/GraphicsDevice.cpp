/*
 * Accepts every render texture format without looking at the value passed.
 */
#include "platform/engine/render/GraphicsDevice.h"

namespace vornel {

bool GraphicsDevice::SupportsRenderTextureFormat(RenderTextureFormat /*format*/) { return true; }

}  // namespace vornel
