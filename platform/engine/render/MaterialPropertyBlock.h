#pragma once

#include <map>
#include <string>

#include "platform/core/Object.h"
#include "platform/engine/render/MaterialValue.h"

namespace vornel {

// Property values a renderer applies over its materials without changing them (Renderer::SetPropertyBlock).
class MaterialPropertyBlock final : public Object {
public:
    const TypeInfo* Type() const override;

    bool IsEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }

    void SetFloat(const std::string& name, float value) { values_[name] = MaterialValue::Float(value); }
    void SetInt(const std::string& name, std::int32_t value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(const std::string& name, const Color& value) { values_[name] = MaterialValue::Colour(value); }
    void SetVector(const std::string& name, const Vector4& value) { values_[name] = MaterialValue::Vector(value); }
    // A Texture2D or RenderTexture; other objects throw std::invalid_argument.
    void SetTexture(const std::string& name, const std::shared_ptr<Object>& texture);
    void SetMatrix(const std::string& name, const Matrix4x4& value) { values_[name] = MaterialValue::Matrix(value); }

    // 0, black, the zero vector or no texture when the block has no such value.
    float GetFloat(const std::string& name) const;
    std::int32_t GetInt(const std::string& name) const { return static_cast<std::int32_t>(GetFloat(name)); }
    Color GetColor(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Object> GetTexture(const std::string& name) const;
    Matrix4x4 GetMatrix(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return values_.count(name) != 0; }
    // Null when the block has no such value.
    const MaterialValue* FindValue(const std::string& name) const;

    const std::map<std::string, MaterialValue>& Values() const { return values_; }
    void CopyFrom(const MaterialPropertyBlock& other) { values_ = other.values_; }

private:
    std::map<std::string, MaterialValue> values_;
};

}  // namespace vornel
