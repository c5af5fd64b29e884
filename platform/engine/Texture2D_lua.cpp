/*
 * Describes the Texture2D class and its TextureFormat enum to the reflection system, so textures
 * can be built and used by name. Members with one signature are chained on the builder, while
 * Apply and LoadImage are added one form at a time to the same TypeInfo.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Texture2D.h"

namespace vornel {

void ReflectTexture2D() {
    ReflectEnum<TextureFormat>("TextureFormat", {{"Alpha8", 1}, {"RGB24", 3}, {"RGBA32", 4}, {"ARGB32", 5}});
    auto b = TypeBuilder<Texture2D>("Texture2D");
    // A property given a getter alone, such as width or format, gets no setter here; name has
    // both.
    b.Constructor<std::int32_t, std::int32_t>()
        .Constructor<std::int32_t, std::int32_t, TextureFormat, bool>()
        .Property("name", &Texture2D::Name, &Texture2D::SetName)
        .Property("width", &Texture2D::Width)
        .Property("height", &Texture2D::Height)
        .Property("format", &Texture2D::Format)
        .Property("mipmapCount", &Texture2D::MipmapCount)
        .Property("isReadable", &Texture2D::IsReadable)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
        .Method("Reinitialize", &Texture2D::Reinitialize);
    // A member pointer has one fixed signature, so each accepted argument count of Apply and
    // LoadImage gets its own lambda under the shared name.
    TypeInfo& info = b.Info();
    reflection::Method<Texture2D, void>(info, "Apply", [](Texture2D& t) { t.Apply(); });
    reflection::Method<Texture2D, void, bool>(info, "Apply", [](Texture2D& t, bool mips) { t.Apply(mips); });
    reflection::Method<Texture2D, void, bool, bool>(
        info, "Apply", [](Texture2D& t, bool mips, bool noLongerReadable) { t.Apply(mips, noLongerReadable); });
    reflection::Method<Texture2D, bool, Bytes>(info, "LoadImage",
                                               [](Texture2D& t, const Bytes& b) { return t.LoadImage(b); });
    reflection::Method<Texture2D, bool, Bytes, bool>(
        info, "LoadImage", [](Texture2D& t, const Bytes& b, bool nonReadable) { return t.LoadImage(b, nonReadable); });
}

}  // namespace vornel
