#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Vector4.h"

namespace vornel {

class Material;
class Renderer;
class RenderTexture;

// A recorded list of drawing commands, run when executed (Graphics::ExecuteCommandBuffer) or by the camera it is
// attached to. Commands run in order against a current target: the texture of the last SetRenderTarget, else the
// target the executor gives (the camera's picture, or the active render texture).
class CommandBuffer final : public Object {
public:
    enum class Kind : std::uint8_t {
        SetRenderTarget,
        ClearRenderTarget,
        DrawRenderer,
        Draw,
        SetGlobalTexture,
        SetGlobalFloat,
        SetGlobalVector
    };

    struct Command {
        Kind kind;
        std::shared_ptr<RenderTexture> target;  // SetRenderTarget, Draw destination
        std::shared_ptr<Object> source;         // Draw source, SetGlobalTexture value
        std::weak_ptr<Renderer> renderer;       // DrawRenderer
        std::shared_ptr<Material> material;     // DrawRenderer, Draw
        std::int32_t pass = -1;
        bool clearDepth = false;
        bool clearColor = false;
        Color color;
        float depth = 1;
        std::string name;  // SetGlobal*
        Vector4 vector;
    };

    const TypeInfo* Type() const override;

    std::string name;

    void Clear() { commands_.clear(); }
    // A null target is the executor's target.
    void SetRenderTarget(const std::shared_ptr<RenderTexture>& target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background, float depth = 1.0f);
    // Draws the renderer's box with the material (the renderer's first material when null).
    void DrawRenderer(const std::shared_ptr<Renderer>& renderer, const std::shared_ptr<Material>& material,
                      std::int32_t submeshIndex = 0, std::int32_t shaderPass = -1);
    // A source of null is the current target; a destination of null is the current target too.
    void Draw(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& destination,
              const std::shared_ptr<Material>& material = nullptr, std::int32_t pass = -1);
    void SetGlobalTexture(const std::string& property, const std::shared_ptr<Object>& texture);
    void SetGlobalFloat(const std::string& property, float value);
    void SetGlobalVector(const std::string& property, const Vector4& value);

    const std::vector<Command>& Commands() const { return commands_; }
    std::int32_t CommandCount() const { return static_cast<std::int32_t>(commands_.size()); }
    std::int32_t ExecuteCount() const { return executes_; }

    // Runs the commands with `target` as the starting target (null: the active render texture or the screen).
    void Execute(const std::shared_ptr<RenderTexture>& target);

private:
    std::vector<Command> commands_;
    std::int32_t executes_ = 0;
};

}  // namespace vornel
