#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/render/MaterialValue.h"

namespace vornel {

class Shader;

// A shader with values for its named properties, its keywords, which of its passes run, and a render queue.
// A material has a property when its shader declares it or its description lists it (HasProperty); values can
// be set for any name, but only those count as the material's properties. Reading a value that was never set
// gives the shader's default, else 0, black, the zero vector or no texture.
//
// Textures are Texture2D or RenderTexture objects; anything else is refused with std::invalid_argument.
class Material final : public Object {
public:
    static constexpr const char* kExtension = ".mat";

    explicit Material(std::shared_ptr<Shader> shader);
    // A copy of every value, keyword, pass switch and the render queue of `source`.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    const TypeInfo* Type() const override;

    // Parses a material description (docs/formats.md); a shader named by name is the engine's shader of that
    // name, or a placeholder. Throws ContentError naming `source`.
    static std::shared_ptr<Material> Parse(const std::string& json, const std::string& source);
    // A material object as it is, or the material a TextAsset describes (one per asset, shared by every user);
    // none gives null. Throws AnyError for other values and ContentError for a bad description.
    static std::shared_ptr<Material> FromAny(const Any& value);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    // Keeps the values set so far.
    void SetShader(const std::shared_ptr<Shader>& shader);
    // The queue set on the material, else the shader's (2000 without a shader).
    std::int32_t RenderQueue() const;
    // -1 goes back to the shader's queue.
    void SetRenderQueue(std::int32_t queue) { renderQueue_ = queue; }

    bool HasProperty(const std::string& name) const;
    // Makes `name` one of the material's properties with this value.
    void DeclareProperty(const std::string& name, const MaterialValue& value);
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    std::int32_t GetInt(const std::string& name) const;
    void SetInt(const std::string& name, std::int32_t value);
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value);
    std::shared_ptr<Object> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, const std::shared_ptr<Object>& texture);
    Matrix4x4 GetMatrix(const std::string& name) const;
    void SetMatrix(const std::string& name, const Matrix4x4& value);
    // "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Object> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const std::shared_ptr<Object>& t) { SetTexture("_MainTex", t); }
    // The value stored or defaulted for `name`; null when it has none.
    const MaterialValue* FindValue(const std::string& name) const;
    // Every property name the material has, in name order.
    std::vector<std::string> PropertyNames() const;
    void CopyPropertiesFromMaterial(const Material& other);

    // Passes are switched by name, case-insensitively; a pass never switched off is enabled, also for names the
    // shader does not have.
    void SetShaderPassEnabled(const std::string& passName, bool enabled);
    bool GetShaderPassEnabled(const std::string& passName) const;
    std::int32_t PassCount() const;
    std::string GetPassName(std::int32_t index) const;
    std::int32_t FindPass(const std::string& name) const;

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    std::vector<std::string> ShaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    void SetShaderKeywords(const std::vector<std::string>& keywords) { keywords_ = {keywords.begin(), keywords.end()}; }

    // A material its maker keeps to itself (hidden, not saved with content): kept for the code that sets it.
    bool hidden = false;

    // Ends the material's life: every holder reads it as none.
    void Destroy() { MarkDestroyed(); }
    // The renderer that made this material as its own copy (Renderer::GetMaterial); null otherwise.
    std::shared_ptr<Object> CopyOwner() const { return copyOwner_.lock(); }
    void SetCopyOwner(const std::shared_ptr<Object>& owner) { copyOwner_ = owner; }

    // A texture argument that is not a Texture2D or RenderTexture; used by every texture setter.
    static void CheckTexture(const std::shared_ptr<Object>& texture);

private:
    void Set(const std::string& name, const MaterialValue& value) { values_[name] = value; }

    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::int32_t renderQueue_ = -1;
    std::map<std::string, MaterialValue> values_;
    std::set<std::string> declared_;
    std::set<std::string> keywords_;
    std::set<std::string> disabledPasses_;  // upper case
    std::weak_ptr<Object> copyOwner_;
};

}  // namespace vornel
