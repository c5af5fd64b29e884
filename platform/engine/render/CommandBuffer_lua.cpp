/*
 * Makes CommandBuffer constructible and callable through reflection. Members with one signature
 * are bound by member pointer on the builder. Calls that accept a varying number of arguments get
 * a lambda per signature, added under a shared name to the same TypeInfo. Each lambda passes on
 * just the arguments it received and leaves the rest to the C++ method.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"

namespace vornel {

void ReflectCommandBuffer() {
    using CB = CommandBuffer;
    using RT = std::shared_ptr<RenderTexture>;
    using Mat = std::shared_ptr<Material>;
    using Ren = std::shared_ptr<Renderer>;
    using Tex = std::shared_ptr<Object>;
    auto b = TypeBuilder<CB>("CommandBuffer");
    b.Constructor<>()
        .Field("name", &CB::name)
        .Property("commandCount", &CB::CommandCount)
        .Property("executeCount", &CB::ExecuteCount)
        .Method("Clear", &CB::Clear)
        .Method("SetRenderTarget", &CB::SetRenderTarget);
    // Taken by reference, so the overloads added below join the type that the builder has just
    // filled.
    TypeInfo& info = b.Info();
    // The template arguments after the return type spell out the signature scripts see; they must
    // stay in step with the lambda's parameters.
    reflection::Method<CB, void, bool, bool, Color>(
        info, "ClearRenderTarget", [](CB& c, bool d, bool col, const Color& bg) { c.ClearRenderTarget(d, col, bg); });
    reflection::Method<CB, void, bool, bool, Color, float>(
        info, "ClearRenderTarget",
        [](CB& c, bool d, bool col, const Color& bg, float depth) { c.ClearRenderTarget(d, col, bg, depth); });
    reflection::Method<CB, void, Ren, Mat>(info, "DrawRenderer",
                                           [](CB& c, const Ren& r, const Mat& m) { c.DrawRenderer(r, m); });
    reflection::Method<CB, void, Ren, Mat, std::int32_t>(
        info, "DrawRenderer", [](CB& c, const Ren& r, const Mat& m, std::int32_t sub) { c.DrawRenderer(r, m, sub); });
    reflection::Method<CB, void, Ren, Mat, std::int32_t, std::int32_t>(
        info, "DrawRenderer", [](CB& c, const Ren& r, const Mat& m, std::int32_t sub, std::int32_t pass) {
            c.DrawRenderer(r, m, sub, pass);
        });
    // The source is typed as plain Object, which lets different texture classes pass through one
    // signature.
    reflection::Method<CB, void, Tex, RT>(info, "Draw", [](CB& c, const Tex& s, const RT& d) { c.Draw(s, d); });
    reflection::Method<CB, void, Tex, RT, Mat>(info, "Draw",
                                               [](CB& c, const Tex& s, const RT& d, const Mat& m) { c.Draw(s, d, m); });
    reflection::Method<CB, void, Tex, RT, Mat, std::int32_t>(
        info, "Draw", [](CB& c, const Tex& s, const RT& d, const Mat& m, std::int32_t p) { c.Draw(s, d, m, p); });
    reflection::Method<CB, void, std::string, Tex>(
        info, "SetGlobalTexture", [](CB& c, const std::string& n, const Tex& t) { c.SetGlobalTexture(n, t); });
    // Has as many arguments as the overload above and differs from it in the type of the first: a
    // number here, a name there.
    reflection::Method<CB, void, std::int32_t, Tex>(info, "SetGlobalTexture", [](CB& c, std::int32_t id, const Tex& t) {
        // The id is turned back into its name first, so both overloads end in the same name-based
        // call.
        c.SetGlobalTexture(Shader::IdToName(id), t);
    });
    reflection::Method<CB, void, std::string, float>(
        info, "SetGlobalFloat", [](CB& c, const std::string& n, float v) { c.SetGlobalFloat(n, v); });
    reflection::Method<CB, void, std::string, Vector4>(
        info, "SetGlobalVector", [](CB& c, const std::string& n, const Vector4& v) { c.SetGlobalVector(n, v); });
}

}  // namespace vornel
