/*
 * Describes Shader to the reflection layer in two stages: the builder chain registers instance
 * members and the statics with a single signature, then the global setters are added directly to
 * the TypeInfo. Each setter is registered twice, once taking a property name and once taking its
 * id, and both forms end in the same Shader function.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/Shader.h"

namespace vornel {

void ReflectShader() {
    using Tex = std::shared_ptr<Object>;
    auto b = TypeBuilder<Shader>("Shader");
    // Script names follow their own spelling: maximumLOD maps to MaximumLod, and EnableKeyword,
    // DisableKeyword and IsKeywordEnabled reach the global keyword functions.
    b.Constructor<std::string>()
        .Property("name", &Shader::Name)
        .Property("isSupported", &Shader::IsSupported, &Shader::SetSupported)
        .Property("maximumLOD", &Shader::MaximumLod, &Shader::SetMaximumLod)
        .Property("renderQueue", &Shader::RenderQueue, &Shader::SetRenderQueue)
        .Property("passCount", &Shader::PassCount)
        .Property("propertyCount", &Shader::PropertyCount)
        .Method("HasProperty", &Shader::HasProperty)
        .Method("FindPass", &Shader::FindPass)
        .Method("GetPassName", &Shader::GetPassName)
        .Method("AddPass", &Shader::AddPass)
        .Static("Find", &Shader::Find)
        .Static("FindOrCreate", &Shader::FindOrCreate)
        .Static("Register", &Shader::Register)
        .Static("Parse", &Shader::Parse)
        .Static("PropertyToID", &Shader::PropertyToID)
        .Static("IdToName", &Shader::IdToName)
        .Static("GetGlobalFloat", &Shader::GetGlobalFloat)
        .Static("GetGlobalColor", &Shader::GetGlobalColor)
        .Static("GetGlobalVector", &Shader::GetGlobalVector)
        .Static("GetGlobalTexture", &Shader::GetGlobalTexture)
        .Static("EnableKeyword", &Shader::EnableGlobalKeyword)
        .Static("DisableKeyword", &Shader::DisableGlobalKeyword)
        .Static("IsKeywordEnabled", &Shader::IsGlobalKeywordEnabled)
        .StaticProperty("globalMaximumLOD", &Shader::GlobalMaximumLod, &Shader::SetGlobalMaximumLod);
    // The builder is kept in a variable so that its TypeInfo can still be reached here for the
    // overloads.
    TypeInfo& info = b.Info();
    // Translates an id back to its name, because globals are stored by name alone. If PropertyToID
    // gave "_Tint" the id 4, setting a color through 4 and through "_Tint" writes the same entry.
    const auto name = [](std::int32_t id) { return Shader::IdToName(id); };
    // The explicit argument types tell the two overloads of one script name apart, so they must
    // match what the callable accepts. A new kind of global value needs both the string and the
    // integer registration.
    reflection::Static<void, std::string, float>(info, "SetGlobalFloat", &Shader::SetGlobalFloat);
    reflection::Static<void, std::int32_t, float>(
        info, "SetGlobalFloat", [name](std::int32_t id, float v) { Shader::SetGlobalFloat(name(id), v); });
    reflection::Static<void, std::string, Color>(info, "SetGlobalColor", &Shader::SetGlobalColor);
    reflection::Static<void, std::int32_t, Color>(
        info, "SetGlobalColor", [name](std::int32_t id, const Color& v) { Shader::SetGlobalColor(name(id), v); });
    reflection::Static<void, std::string, Vector4>(info, "SetGlobalVector", &Shader::SetGlobalVector);
    reflection::Static<void, std::int32_t, Vector4>(
        info, "SetGlobalVector", [name](std::int32_t id, const Vector4& v) { Shader::SetGlobalVector(name(id), v); });
    reflection::Static<void, std::string, Tex>(info, "SetGlobalTexture", &Shader::SetGlobalTexture);
    reflection::Static<void, std::int32_t, Tex>(
        info, "SetGlobalTexture", [name](std::int32_t id, const Tex& t) { Shader::SetGlobalTexture(name(id), t); });
    reflection::Static<void, std::string, Matrix4x4>(info, "SetGlobalMatrix", &Shader::SetGlobalMatrix);
    reflection::Static<void, std::int32_t, Matrix4x4>(
        info, "SetGlobalMatrix", [name](std::int32_t id, const Matrix4x4& m) { Shader::SetGlobalMatrix(name(id), m); });
}

}  // namespace vornel
