#pragma once

#include "platform/core/Color.h"
#include "platform/core/Rect.h"

namespace vornel {

class Camera;
class Renderer;
class RenderTexture;

// The headless picture: renderers drawn as the boxes of their local bounds (placed by their transforms), flat
// shaded — ambient light plus the first active directional light (else a light from above and behind the
// camera) — in their draw colour, with a depth test where the target has a depth buffer.
class SceneRasterizer {
public:
    // Every active renderer on the camera's culling layers, into the camera's pixel rectangle of `target`.
    static void DrawScene(const Camera& camera, RenderTexture& target);
    // One renderer as the camera sees it, in `color`.
    static void DrawRenderer(const Camera& camera, const Renderer& renderer, const Color& color, RenderTexture& target);
    // Clears a pixel rectangle of the target (clipped to it): colour and/or depth (to the far plane).
    static void ClearRect(RenderTexture& target, const Rect& pixels, bool color, const Color& background, bool depth);
};

}  // namespace vornel
