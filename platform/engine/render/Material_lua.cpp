/*
 * Exposes Material to scripts through reflection. Members with a single signature are chained on
 * the type builder, while overloaded or converted ones are added to the TypeInfo afterwards.
 * Property access works by name or by integer id, and ids are resolved to names at each call, so
 * both forms end in the same Material method. A material can be built from a shader or as a copy
 * of another material.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Shader.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {
namespace {

// Each property accessor by name and by property id (Shader.PropertyToID).
template <class V, class Get, class Set>
void Accessors(TypeInfo& info, const std::string& getName, const std::string& setName, Get get, Set set) {
    // The member pointer is captured by value, so the registered lambda stays valid after
    // Accessors returns.
    reflection::Method<Material, V, std::string>(info, getName,
                                                 [get](Material& m, const std::string& n) { return (m.*get)(n); });
    reflection::Method<Material, V, std::int32_t>(
        info, getName, [get](Material& m, std::int32_t id) { return (m.*get)(Shader::IdToName(id)); });
    reflection::Method<Material, void, std::string, V>(
        info, setName, [set](Material& m, const std::string& n, const V& v) { (m.*set)(n, v); });
    // Same setter as the string overload; only the key differs, so any checks in the setter apply
    // to both.
    reflection::Method<Material, void, std::int32_t, V>(
        info, setName, [set](Material& m, std::int32_t id, const V& v) { (m.*set)(Shader::IdToName(id), v); });
}

}  // namespace

void ReflectMaterial() {
    using Ptr = std::shared_ptr<Material>;
    using Tex = std::shared_ptr<Object>;
    auto b = TypeBuilder<Material>("Material");
    // This constructor takes a shader; the one that copies a material is added by hand below.
    // passCount is registered with a getter alone.
    b.Constructor<std::shared_ptr<Shader>>()
        .Property("name", &Material::Name, &Material::SetName)
        .Property("shader", &Material::GetShader, &Material::SetShader)
        .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue)
        .Property("color", &Material::GetMainColor, &Material::SetMainColor)
        .Property("mainTexture", &Material::GetMainTexture, &Material::SetMainTexture)
        .Property("passCount", &Material::PassCount)
        .Field("hidden", &Material::hidden)
        .Method("SetShaderPassEnabled", &Material::SetShaderPassEnabled)
        .Method("GetShaderPassEnabled", &Material::GetShaderPassEnabled)
        .Method("GetPassName", &Material::GetPassName)
        .Method("FindPass", &Material::FindPass)
        .Method("EnableKeyword", &Material::EnableKeyword)
        .Method("DisableKeyword", &Material::DisableKeyword)
        .Method("IsKeywordEnabled", &Material::IsKeywordEnabled)
        .Static("Parse", &Material::Parse);
    TypeInfo& info = b.Info();
    // Overload chosen when the argument is a material. It dereferences the source and
    // copy-constructs a new Material, so the script receives a separate object rather than a
    // second reference to the first.
    info.AddConstructor({{ParamOf<Ptr>()}, [](std::span<Any> args) {
                             auto source = AnyConvert<Ptr>::From(args[0]);
                             // Must come before the dereference below; a null source raises
                             // AnyError instead of reading through an empty pointer.
                             if (IsNull(source)) throw AnyError("a material to copy expected");
                             return Any(std::make_shared<Material>(*source));
                         }});
    using Names = lua::Array<std::string>;
    // Keyword lists cross to scripts as lua::Array, so these lambdas convert in both directions
    // instead of registering the Material methods directly.
    reflection::Property<Material, Names>(
        info, "shaderKeywords", [](Material& m) { return Names(m.ShaderKeywords()); },
        [](Material& m, const Names& k) { m.SetShaderKeywords(k); });
    reflection::Method<Material, Names>(info, "GetPropertyNames", [](Material& m) { return Names(m.PropertyNames()); });
    reflection::Method<Material, bool, std::string>(info, "HasProperty",
                                                    [](Material& m, const std::string& n) { return m.HasProperty(n); });
    reflection::Method<Material, bool, std::int32_t>(
        info, "HasProperty", [](Material& m, std::int32_t id) { return m.HasProperty(Shader::IdToName(id)); });
    // The template argument fixes the value type scripts see, and each call adds four overloads:
    // get and set, by name and by id.
    Accessors<float>(info, "GetFloat", "SetFloat", &Material::GetFloat, &Material::SetFloat);
    Accessors<std::int32_t>(info, "GetInt", "SetInt", &Material::GetInt, &Material::SetInt);
    Accessors<Color>(info, "GetColor", "SetColor", &Material::GetColor, &Material::SetColor);
    Accessors<Vector4>(info, "GetVector", "SetVector", &Material::GetVector, &Material::SetVector);
    Accessors<Tex>(info, "GetTexture", "SetTexture", &Material::GetTexture, &Material::SetTexture);
    Accessors<Matrix4x4>(info, "GetMatrix", "SetMatrix", &Material::GetMatrix, &Material::SetMatrix);
    // Takes a pointer because scripts hold shared objects, while the Material method wants a
    // reference. A null source is ignored and leaves the material unchanged, unlike the copying
    // constructor, which throws.
    reflection::Method<Material, void, Ptr>(info, "CopyPropertiesFromMaterial", [](Material& m, const Ptr& other) {
        if (!IsNull(other)) m.CopyPropertiesFromMaterial(*other);
    });
}

}  // namespace vornel
