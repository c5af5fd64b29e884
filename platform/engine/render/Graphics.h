#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {

class CommandBuffer;
class Material;
class Renderer;
class RenderTexture;

// One drawing operation as the running engine carried it out, for tests and scripts that check what an effect
// asked for: "Draw", "DrawRenderer", "ClearRenderTarget", "ExecuteCommandBuffer" or "Render", with the names of what
// took part and the shader pass (-1: every pass); a camera's Render is recorded as "Render" with the camera's object as
// source.
struct GraphicsCommand {
    using IsValueType = void;

    std::string kind;
    std::string source;
    std::string destination;
    std::string material;
    std::int32_t pass = -1;
};

// Drawing without a camera. The headless engine runs no shader: a draw copies the source's pixels into the
// destination (sampled to its size) and sets the material's "_MainTex" to the source; the pass is recorded.
class Graphics {
public:
    // How a renderer's box is drawn into a target; the camera library installs it (without one a draw is only
    // recorded).
    using RendererDrawer = std::function<void(Renderer& renderer, const Material* material, RenderTexture& target)>;
    static void SetRendererDrawer(RendererDrawer drawer);

    // `source` is a Texture2D, a RenderTexture or null (nothing is copied); a null destination is the screen. The
    // destination becomes the active render texture.
    static void Draw(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& destination,
                     const std::shared_ptr<Material>& material = nullptr, std::int32_t pass = -1);
    static void ExecuteCommandBuffer(const std::shared_ptr<CommandBuffer>& buffer);
    // Draws the renderer's box into the target (what DrawRenderer commands do).
    static void DrawRenderer(Renderer& renderer, const Material* material, RenderTexture& target, std::int32_t pass);

    // The last operations of the running engine (at most 4096, oldest first).
    static std::vector<GraphicsCommand> CommandLog();
    static void ClearCommandLog();
    static void Record(GraphicsCommand command);
};

}  // namespace vornel
