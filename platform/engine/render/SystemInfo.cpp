/*
 * Answers yes for every render texture format, ignoring the argument.
 */
#include "platform/engine/render/SystemInfo.h"

namespace vornel {

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat /*format*/) { return true; }

}  // namespace vornel
