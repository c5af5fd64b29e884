#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/render/MaterialValue.h"

namespace vornel {

// A shader as content describes it: a name, the properties it declares with their defaults, its passes by name
// (a pass's index is its place in the list), a render queue and a level of detail. The headless engine runs no
// shader code; materials, draws and command buffers keep what was asked of a shader so that it can be read back.
//
// The running engine keeps a table of shaders by name. Find looks a shader up there; content that names a shader
// nobody described gets a placeholder of that name (FindOrCreate) without declared properties.
class Shader final : public Object {
public:
    explicit Shader(std::string name);
    const TypeInfo* Type() const override;

    // Parses a shader description (docs/formats.md); throws ContentError naming `source`.
    static std::shared_ptr<Shader> Parse(const std::string& json, const std::string& source);

    // The shader of that name in the running engine's table; null (and no log) when there is none.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::shared_ptr<Shader> FindOrCreate(const std::string& name);
    // Adds or replaces the shader of its name.
    static void Register(const std::shared_ptr<Shader>& shader);

    // The engine-wide number of a property name, the same for the whole process (the first id is 1).
    static std::int32_t PropertyToID(const std::string& name);
    // The name of a number PropertyToID gave; empty for other numbers.
    static std::string IdToName(std::int32_t id);

    // Values every material sees through the global set (SetGlobalTexture and the like).
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalColor(const std::string& name, const Color& value);
    static void SetGlobalVector(const std::string& name, const Vector4& value);
    static void SetGlobalTexture(const std::string& name, const std::shared_ptr<Object>& texture);
    static void SetGlobalMatrix(const std::string& name, const Matrix4x4& value);
    static float GetGlobalFloat(const std::string& name);
    static Color GetGlobalColor(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static std::shared_ptr<Object> GetGlobalTexture(const std::string& name);
    static bool HasGlobal(const std::string& name);
    static void EnableGlobalKeyword(const std::string& keyword);
    static void DisableGlobalKeyword(const std::string& keyword);
    static bool IsGlobalKeywordEnabled(const std::string& keyword);
    // The engine's global shader level-of-detail limit (GraphicsSettings).
    static std::int32_t GlobalMaximumLod();
    static void SetGlobalMaximumLod(std::int32_t lod);

    const std::string& Name() const { return name_; }
    bool IsSupported() const { return supported_; }
    void SetSupported(bool supported) { supported_ = supported; }
    std::int32_t MaximumLod() const { return maximumLod_; }
    void SetMaximumLod(std::int32_t lod) { maximumLod_ = lod; }
    std::int32_t RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(std::int32_t queue) { renderQueue_ = queue; }

    void DeclareProperty(const std::string& name, const MaterialValue& defaultValue);
    bool HasProperty(const std::string& name) const { return properties_.count(name) != 0; }
    // Null when not declared.
    const MaterialValue* DefaultValue(const std::string& name) const;
    const std::map<std::string, MaterialValue>& Properties() const { return properties_; }
    std::int32_t PropertyCount() const { return static_cast<std::int32_t>(properties_.size()); }

    void AddPass(const std::string& name) { passes_.push_back(name); }
    const std::vector<std::string>& Passes() const { return passes_; }
    std::int32_t PassCount() const { return static_cast<std::int32_t>(passes_.size()); }
    // Case-insensitive; -1 when the shader has no such pass.
    std::int32_t FindPass(const std::string& name) const;
    // Empty outside 0..PassCount-1.
    std::string GetPassName(std::int32_t index) const;

private:
    std::string name_;
    bool supported_ = true;
    std::int32_t maximumLod_ = 600;
    std::int32_t renderQueue_ = 2000;
    std::map<std::string, MaterialValue> properties_;
    std::vector<std::string> passes_;
};

}  // namespace vornel
