/*
 * Records drawing commands as plain data and replays them later in order. The recording methods
 * only append to the list, apart from a texture check in two of them; no drawing or global shader
 * change happens until Execute. Execute carries a current target from command to command, and
 * running does not clear the list, so the same buffer can be replayed.
 */
#include "platform/engine/render/CommandBuffer.h"

#include "platform/core/Type.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"

namespace vornel {

const TypeInfo* CommandBuffer::Type() const { return TypeRegistry::Instance().Find<CommandBuffer>(); }

void CommandBuffer::SetRenderTarget(const std::shared_ptr<RenderTexture>& target) {
    Command c{Kind::SetRenderTarget};
    c.target = target;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background, float depth) {
    Command c{Kind::ClearRenderTarget};
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = background;
    c.depth = depth;
    commands_.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(const std::shared_ptr<Renderer>& renderer, const std::shared_ptr<Material>& material,
                                 std::int32_t /*submeshIndex*/, std::int32_t shaderPass) {
    // The renderer is held weakly, so a recorded command does not keep it alive, whereas the
    // material is shared and stays. The submesh index is not recorded.
    Command c{Kind::DrawRenderer};
    c.renderer = renderer;
    c.material = material;
    c.pass = shaderPass;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Draw(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& destination,
                         const std::shared_ptr<Material>& material, std::int32_t pass) {
    // The source is checked at recording time, before anything is appended, rather than when the
    // command runs.
    Material::CheckTexture(source);
    Command c{Kind::Draw};
    c.source = source;
    c.target = destination;
    c.material = material;
    c.pass = pass;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalTexture(const std::string& property, const std::shared_ptr<Object>& texture) {
    Material::CheckTexture(texture);
    Command c{Kind::SetGlobalTexture};
    c.name = property;
    c.source = texture;
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalFloat(const std::string& property, float value) {
    Command c{Kind::SetGlobalFloat};
    c.name = property;
    // The number travels in the vector's x, where Execute reads it back, so Command needs no
    // separate float value.
    c.vector = Vector4(value, 0, 0, 0);
    commands_.push_back(std::move(c));
}

void CommandBuffer::SetGlobalVector(const std::string& property, const Vector4& value) {
    Command c{Kind::SetGlobalVector};
    c.name = property;
    c.vector = value;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Execute(const std::shared_ptr<RenderTexture>& target) {
    // Counts runs, including those of an empty buffer.
    ++executes_;
    // Order of choice: the caller's target, then the active render texture, then the screen. It is
    // kept apart from the current target so that a later null SetRenderTarget can return to it.
    const auto start =
        target ? target : (RenderTexture::Active() ? RenderTexture::Active() : RenderTexture::ScreenTarget());
    auto current = start;
    // Loops over a copy, so commands added or cleared while drawing cannot invalidate the
    // iteration; such changes take effect at the next run.
    for (const auto& c : std::vector(commands_)) {
        switch (c.kind) {
            case Kind::SetRenderTarget:
                // A target destroyed since recording is treated like a null one and falls back to
                // the starting target.
                current = c.target && !IsNull(c.target) ? c.target : start;
                break;
            case Kind::ClearRenderTarget:
                current->Clear(c.clearDepth, c.clearColor, c.color, c.depth);
                Graphics::Record({"ClearRenderTarget", "", current->Name(), "", -1});
                break;
            case Kind::DrawRenderer: {
                // A renderer that has gone since recording is skipped, and the commands after it
                // still run.
                auto renderer = c.renderer.lock();
                if (IsNull(renderer)) break;
                const Material* material = c.material ? c.material.get() : renderer->GetSharedMaterial().get();
                Graphics::DrawRenderer(*renderer, material, *current, c.pass);
                break;
            }
            case Kind::Draw: {
                auto destination = c.target && !IsNull(c.target) ? c.target : current;
                auto source = c.source ? c.source : std::shared_ptr<Object>(current);
                // A texture is not drawn onto itself. With both source and destination null, both
                // become the current target and the command does nothing.
                if (source == destination) break;
                // The active render texture is saved and put back around the draw, so a change
                // made to it inside Graphics::Draw does not outlast this command.
                const auto active = RenderTexture::Active();
                Graphics::Draw(source, destination, c.material, c.pass);
                RenderTexture::SetActive(active);
                break;
            }
            case Kind::SetGlobalTexture:
                // Global values are not restored afterwards, so they still hold for drawing done
                // after the buffer has finished.
                Shader::SetGlobalTexture(c.name, c.source);
                break;
            case Kind::SetGlobalFloat:
                Shader::SetGlobalFloat(c.name, c.vector.x);
                break;
            case Kind::SetGlobalVector:
                Shader::SetGlobalVector(c.name, c.vector);
                break;
        }
    }
}

}  // namespace vornel
