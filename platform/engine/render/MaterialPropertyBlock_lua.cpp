/*
 * Registers the property block with the reflection system so that scripts can create, fill and
 * query it. Every name-based call is registered twice, once for a string and once for an integer
 * id. The id form turns the id into a name through Shader::IdToName and then takes the same path,
 * so both reach the same entry.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Shader.h"

namespace vornel {
namespace {

// V appears in no parameter, so callers must spell it out, while Get and Set are deduced from the
// member pointers.
template <class V, class Get, class Set>
void Accessors(TypeInfo& info, const std::string& getName, const std::string& setName, Get get, Set set) {
    using B = MaterialPropertyBlock;
    reflection::Method<B, V, std::string>(info, getName, [get](B& b, const std::string& n) { return (b.*get)(n); });
    reflection::Method<B, V, std::int32_t>(info, getName,
                                           [get](B& b, std::int32_t id) { return (b.*get)(Shader::IdToName(id)); });
    reflection::Method<B, void, std::string, V>(info, setName,
                                                [set](B& b, const std::string& n, const V& v) { (b.*set)(n, v); });
    reflection::Method<B, void, std::int32_t, V>(
        info, setName, [set](B& b, std::int32_t id, const V& v) { (b.*set)(Shader::IdToName(id), v); });
}

}  // namespace

void ReflectMaterialPropertyBlock() {
    using B = MaterialPropertyBlock;
    auto b = TypeBuilder<B>("MaterialPropertyBlock");
    b.Constructor<>().Property("isEmpty", &B::IsEmpty).Method("Clear", &B::Clear);
    TypeInfo& info = b.Info();
    reflection::Method<B, bool, std::string>(info, "HasProperty",
                                             [](B& x, const std::string& n) { return x.HasProperty(n); });
    reflection::Method<B, bool, std::int32_t>(
        info, "HasProperty", [](B& x, std::int32_t id) { return x.HasProperty(Shader::IdToName(id)); });
    Accessors<float>(info, "GetFloat", "SetFloat", &B::GetFloat, &B::SetFloat);
    // Integers are stored as floats, so they are exact only up to 2^24: 16777217 reads back as
    // 16777216.
    Accessors<std::int32_t>(info, "GetInt", "SetInt", &B::GetInt, &B::SetInt);
    Accessors<Color>(info, "GetColor", "SetColor", &B::GetColor, &B::SetColor);
    Accessors<Vector4>(info, "GetVector", "SetVector", &B::GetVector, &B::SetVector);
    // Registered for plain Object; SetTexture itself rejects objects that are not textures.
    Accessors<std::shared_ptr<Object>>(info, "GetTexture", "SetTexture", &B::GetTexture, &B::SetTexture);
    Accessors<Matrix4x4>(info, "GetMatrix", "SetMatrix", &B::GetMatrix, &B::SetMatrix);
}

}  // namespace vornel
