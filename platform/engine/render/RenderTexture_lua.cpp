/*
 * Describes render textures and their enums to the reflection registry under the names scripts
 * use, and adds the pixel transfer methods to Texture2D's description. Plain members are bound by
 * pointer through the builder. Overloads and members that need an adapted signature are added
 * afterwards as lambdas on the TypeInfo the builder returns.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectRenderTexture() {
    using RT = RenderTexture;
    using Ptr = std::shared_ptr<RT>;
    // The numbers are written out by hand and must equal the values of the C++ enumerators; a new
    // enumerator has to be added in both places.
    ReflectEnum<RenderTextureFormat>(
        "RenderTextureFormat",
        {{"Default", 0}, {"ARGB32", 1}, {"ARGB4444", 2}, {"ARGBHalf", 3}, {"ARGBFloat", 4}, {"Depth", 5}});
    ReflectEnum<TextureFilter>("TextureFilter", {{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}});
    ReflectEnum<TextureWrap>("TextureWrap", {{"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2}});
    auto b = TypeBuilder<RT>("RenderTexture");
    // The format is optional in C++, but a default argument is not part of a constructor's
    // signature, so both argument lists are registered.
    b.Constructor<std::int32_t, std::int32_t, std::int32_t>()
        .Constructor<std::int32_t, std::int32_t, std::int32_t, RenderTextureFormat>()
        .Property("name", &RT::Name, &RT::SetName)
        .Property("width", &RT::Width, &RT::SetWidth)
        .Property("height", &RT::Height, &RT::SetHeight)
        .Property("depth", &RT::Depth, &RT::SetDepth)
        .Property("format", &RT::Format, &RT::SetFormat)
        .Property("antiAliasing", &RT::AntiAliasing, &RT::SetAntiAliasing)
        .Property("filter", &RT::Filter, &RT::SetFilter)
        .Property("wrap", &RT::Wrap, &RT::SetWrap)
        .Property("texelSize", &RT::TexelSize)
        .Property("isTemporary", &RT::IsTemporary)
        .Method("IsCreated", &RT::IsCreated)
        .Method("Create", &RT::Create)
        .Method("Release", &RT::Release)
        .Method("DiscardContents", &RT::DiscardContents)
        .Static("ReleaseTemporary", &RT::ReleaseTemporary)
        .StaticProperty("active", &RT::Active, &RT::SetActive);
    TypeInfo& info = b.Info();
    // A function pointer carries no default arguments, so each accepted argument count gets its
    // own lambda under the same name. The shorter forms let C++ fill in the rest: GetTemporary(64,
    // 32) asks for depth 0, the default format and one sample.
    reflection::Static<Ptr, std::int32_t, std::int32_t>(
        info, "GetTemporary", [](std::int32_t w, std::int32_t h) { return RT::GetTemporary(w, h); });
    reflection::Static<Ptr, std::int32_t, std::int32_t, std::int32_t>(
        info, "GetTemporary", [](std::int32_t w, std::int32_t h, std::int32_t d) { return RT::GetTemporary(w, h, d); });
    reflection::Static<Ptr, std::int32_t, std::int32_t, std::int32_t, RenderTextureFormat>(
        info, "GetTemporary", [](std::int32_t w, std::int32_t h, std::int32_t d, RenderTextureFormat f) {
            return RT::GetTemporary(w, h, d, f);
        });
    reflection::Static<Ptr, std::int32_t, std::int32_t, std::int32_t, RenderTextureFormat, std::int32_t>(
        info, "GetTemporary",
        [](std::int32_t w, std::int32_t h, std::int32_t d, RenderTextureFormat f, std::int32_t aa) {
            return RT::GetTemporary(w, h, d, f, aa);
        });

    // Texture2D's members that need the render target or travel as lists.
    TypeInfo& texture = TypeBuilder<Texture2D>("Texture2D").Info();
    // ReadPixels is static in C++ and takes the destination first. Here it becomes an instance
    // method, so the texture it is called on is the one written to, and the source is the active
    // target or the screen.
    reflection::Method<Texture2D, void, Rect, std::int32_t, std::int32_t>(
        texture, "ReadPixels",
        [](Texture2D& t, const Rect& r, std::int32_t x, std::int32_t y) { RT::ReadPixels(t, r, x, y); });
    using Colors = lua::Array<Color>;
    using Colors32 = lua::Array<Color32>;
    // Pixels are wrapped in lua::Array on the way out and taken as the same type on the way in, so
    // the getter and setter agree on one list type. The Color32 pair below follows the same
    // pattern.
    reflection::Method<Texture2D, Colors>(texture, "GetPixels", [](Texture2D& t) { return Colors(t.GetPixels()); });
    reflection::Method<Texture2D, void, Colors>(texture, "SetPixels",
                                                [](Texture2D& t, const Colors& p) { t.SetPixels(p); });
    reflection::Method<Texture2D, Colors32>(texture, "GetPixels32",
                                            [](Texture2D& t) { return Colors32(t.GetPixels32()); });
    reflection::Method<Texture2D, void, Colors32>(texture, "SetPixels32",
                                                  [](Texture2D& t, const Colors32& p) { t.SetPixels32(p); });
}

}  // namespace vornel
