/*
 * Exposes Graphics and its log entries to reflection. GraphicsCommand is an ordinary type with
 * readable fields, while Graphics is a class of statics with one Draw overload per argument count.
 * Installing a drawer, drawing a renderer directly and recording entries are not bound here and
 * stay with C++ code.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectGraphics() {
    using RT = std::shared_ptr<RenderTexture>;
    using Mat = std::shared_ptr<Material>;
    using Tex = std::shared_ptr<Object>;
    TypeBuilder<GraphicsCommand>("GraphicsCommand")
        .Constructor<>()
        .Field("kind", &GraphicsCommand::kind)
        .Field("source", &GraphicsCommand::source)
        .Field("destination", &GraphicsCommand::destination)
        .Field("material", &GraphicsCommand::material)
        .Field("pass", &GraphicsCommand::pass);
    auto b = reflection::StaticClass<Graphics>("Graphics");
    b.Static("ExecuteCommandBuffer", &Graphics::ExecuteCommandBuffer)
        .Static("ClearCommandLog", &Graphics::ClearCommandLog);
    TypeInfo& info = b.Info();
    // Wraps a copy of the log, so an array a script already holds does not change with later draws
    // or a clear.
    reflection::Static<lua::Array<GraphicsCommand>>(info, "GetCommandLog",
                                                    [] { return lua::Array<GraphicsCommand>(Graphics::CommandLog()); });
    // Omitted arguments take the C++ defaults: no material and pass -1. A lambda is needed because
    // a function pointer does not carry default arguments.
    reflection::Static<void, Tex, RT>(info, "Draw", [](const Tex& s, const RT& d) { Graphics::Draw(s, d); });
    reflection::Static<void, Tex, RT, Mat>(info, "Draw",
                                           [](const Tex& s, const RT& d, const Mat& m) { Graphics::Draw(s, d, m); });
    reflection::Static<void, Tex, RT, Mat, std::int32_t>(
        info, "Draw", [](const Tex& s, const RT& d, const Mat& m, std::int32_t p) { Graphics::Draw(s, d, m, p); });
}

}  // namespace vornel
