/*
 * Keeps named shader values in one map and reads them back by type. Each setter replaces whatever
 * the name held, of whatever kind. Typed getters go through FindValue, return a neutral default
 * when the name is missing, and otherwise leave conversion between kinds to MaterialValue.
 */
#include "platform/engine/render/MaterialPropertyBlock.h"

#include "platform/core/Type.h"
#include "platform/engine/render/Material.h"

namespace vornel {

const TypeInfo* MaterialPropertyBlock::Type() const { return TypeRegistry::Instance().Find<MaterialPropertyBlock>(); }

void MaterialPropertyBlock::SetTexture(const std::string& name, const std::shared_ptr<Object>& texture) {
    // Checked before the map is touched, so a rejected object leaves the earlier value in place.
    Material::CheckTexture(texture);
    values_[name] = MaterialValue::Texture(texture);
}

const MaterialValue* MaterialPropertyBlock::FindValue(const std::string& name) const {
    auto it = values_.find(name);
    // Points into the map, so Clear or CopyFrom can leave it dangling.
    return it == values_.end() ? nullptr : &it->second;
}

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsFloat() : 0.0f;
}

Color MaterialPropertyBlock::GetColor(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsColor() : Color();
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsVector() : Vector4();
}

std::shared_ptr<Object> MaterialPropertyBlock::GetTexture(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsTexture() : nullptr;
}

Matrix4x4 MaterialPropertyBlock::GetMatrix(const std::string& name) const {
    const auto* v = FindValue(name);
    // Other kinds never convert to a matrix: a name holding float 2 yields identity.
    return v && v->kind == MaterialValue::Kind::Matrix ? v->matrix : Matrix4x4::identity;
}

}  // namespace vornel
