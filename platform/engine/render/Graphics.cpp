/*
 * Carries out draws on the CPU by copying pixels between colour buffers, and logs each operation
 * it performs. The log belongs to the running engine, while the renderer drawer is shared by the
 * whole process. Draw and DrawRenderer log after their work; ExecuteCommandBuffer logs before it,
 * which keeps the log in reading order.
 */
#include "platform/engine/render/Graphics.h"

#include <deque>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/EngineLocal.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"

namespace vornel {
namespace {

constexpr std::size_t kLogLimit = 4096;

struct GraphicsState3D {
    std::deque<GraphicsCommand> log;
};

// Allocated once and never freed, because EngineLocal hands the engine a hook that captures its
// address.
GraphicsState3D& State() {
    static auto* local = new EngineLocal<GraphicsState3D>;
    return local->Get();
}

// Not held per engine: an installed drawer stays in place when the engine is replaced. It starts
// as an empty function, which DrawRenderer tests for.
Graphics::RendererDrawer& Drawer() {
    static auto* drawer = new Graphics::RendererDrawer;
    return *drawer;
}

// Null and objects that are neither kind of texture give an empty name, so logging never fails on
// an unusual source.
std::string NameOf(const std::shared_ptr<Object>& o) {
    if (!o) return "";
    if (auto t = std::dynamic_pointer_cast<Texture2D>(o)) return t->Name();
    if (auto r = std::dynamic_pointer_cast<RenderTexture>(o)) return r->Name();
    return "";
}

// Samples `from` to the size of `to` (nearest pixel).
void CopyScaled(const Texture2D& from, Texture2D& to) {
    // An empty source has no pixel to sample; the target keeps its content.
    if (from.Width() == 0 || from.Height() == 0) return;
    if (from.Width() == to.Width() && from.Height() == to.Height()) {
        to.PixelData() = from.PixelData();
        return;
    }
    const auto& src = from.PixelData();
    auto& dst = to.PixelData();
    for (std::int32_t y = 0; y < to.Height(); ++y) {
        // Rounds down, so the row stays below the source height. Scaling 2 rows to 4 reads rows 0,
        // 0, 1, 1; scaling 4 to 2 reads rows 0 and 2. The product is formed in 64 bits so that
        // large sizes cannot overflow it.
        const std::int32_t sy = static_cast<std::int32_t>((static_cast<std::int64_t>(y) * from.Height()) / to.Height());
        for (std::int32_t x = 0; x < to.Width(); ++x) {
            const std::int32_t sx =
                static_cast<std::int32_t>((static_cast<std::int64_t>(x) * from.Width()) / to.Width());
            dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.Width()) + static_cast<std::size_t>(x)] =
                src[static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.Width()) +
                    static_cast<std::size_t>(sx)];
        }
    }
}

}  // namespace

void Graphics::SetRendererDrawer(RendererDrawer drawer) { Drawer() = std::move(drawer); }

void Graphics::Draw(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material, std::int32_t pass) {
    auto target = destination ? destination : RenderTexture::ScreenTarget();
    // Checked here because a draw without a material would otherwise accept any object. It comes
    // before the material or any pixel changes, so a refused source leaves both as they were.
    Material::CheckTexture(source);
    if (material) material->SetTexture("_MainTex", source);
    if (auto t = std::dynamic_pointer_cast<Texture2D>(source)) {
        CopyScaled(*t, target->ColorBuffer());
    } else if (auto r = std::dynamic_pointer_cast<RenderTexture>(source); r && r != target) {
        CopyScaled(r->ColorBuffer(), target->ColorBuffer());
    }
    // Passes on the argument, not the resolved target, so a null destination stays null for
    // SetActive.
    RenderTexture::SetActive(destination);
    Record({"Draw", NameOf(source), target->Name(), material ? material->Name() : "", pass});
}

void Graphics::ExecuteCommandBuffer(const std::shared_ptr<CommandBuffer>& buffer) {
    if (!buffer) return;
    // Recorded first, so entries made by the buffer's own commands follow this one in the log.
    Record({"ExecuteCommandBuffer", "", "", buffer->name, -1});
    buffer->Execute(nullptr);
}

// The pass goes into the log alone; the drawer is not told about it.
void Graphics::DrawRenderer(Renderer& renderer, const Material* material, RenderTexture& target, std::int32_t pass) {
    if (Drawer()) Drawer()(renderer, material, target);
    Record({"DrawRenderer", renderer.Name(), target.Name(), material ? material->Name() : "", pass});
}

std::vector<GraphicsCommand> Graphics::CommandLog() {
    const auto& log = State().log;
    return {log.begin(), log.end()};
}

void Graphics::ClearCommandLog() { State().log.clear(); }

void Graphics::Record(GraphicsCommand command) {
    auto& log = State().log;
    // Appends before trimming: with 4096 entries present, the new one makes 4097 and the oldest is
    // dropped.
    log.push_back(std::move(command));
    while (log.size() > kLogLimit) log.pop_front();
}

}  // namespace vornel
