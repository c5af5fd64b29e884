/*
 * Implements materials as a layer of own values over a shader's defaults. Lookups go through
 * FindValue, which tries values_ first and then the shader; the typed getters add a fallback when
 * both have nothing. The set declared_ separately records which names count as properties without
 * the shader's help. Parse builds a material from JSON, and FromAny caches the result per asset.
 */
#include "platform/engine/render/Material.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Type.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/ParsedAssetCache.h"
#include "platform/engine/render/RenderContent.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

namespace vornel {
namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One cache for the whole process, not per engine, and never freed.
ParsedAssetCache<Material>& Cache() {
    static auto* cache = new ParsedAssetCache<Material>;
    return *cache;
}

}  // namespace

// Takes the shader's name as a starting name; without a shader the name stays empty.
Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (shader_) name_ = shader_->Name();
}

// The shader is shared, not cloned. The hidden flag and the copy owner are left out on purpose of
// the list: a copy starts visible and without an owner, and its Object base starts fresh.
Material::Material(const Material& source)
    : Object(),
      name_(source.name_),
      shader_(source.shader_),
      renderQueue_(source.renderQueue_),
      values_(source.values_),
      declared_(source.declared_),
      keywords_(source.keywords_),
      disabledPasses_(source.disabledPasses_) {}

const TypeInfo* Material::Type() const { return TypeRegistry::Instance().Find<Material>(); }

// Reads the shader first and the other keys in document order. Each key is checked for its type
// before use, and the material is returned only once the whole description has been accepted.
std::shared_ptr<Material> Material::Parse(const std::string& json, const std::string& source) {
    using render_content::Fail;
    using render_content::Str;
    auto doc = render_content::Parse(json, source);
    std::shared_ptr<Shader> shader;
    // Looked up ahead of the loop because the constructor needs the shader, wherever the key
    // stands in the document. A description without this key gives a material with no shader.
    if (auto it = doc.FindMember("shader"); it != doc.MemberEnd()) {
        if (it->value.IsString()) {
            if (it->value.GetStringLength() == 0) Fail(source, "\"shader\" must not be empty");
            shader = Shader::FindOrCreate(Str(it->value));
        } else if (it->value.IsObject()) {
            shader = render_content::ReadShader(it->value, source + ": shader");
            Shader::Register(shader);
        } else {
            Fail(source, "\"shader\" must be a shader name or a shader description");
        }
    }
    auto material = std::make_shared<Material>(shader);
    // Replaces the name taken from the shader: a source of "art/Rock.mat" gives "Rock". A "name"
    // key in the loop below still overrides it.
    material->name_ = std::filesystem::path(source).stem().string();
    for (const auto& m : doc.GetObject()) {
        const std::string key = Str(m.name);
        const auto& v = m.value;
        if (key == "shader") continue;
        if (key == "name") {
            if (!v.IsString()) Fail(source, "\"name\" must be a string");
            material->name_ = Str(v);
        } else if (key == "renderQueue") {
            if (!v.IsInt()) Fail(source, "\"renderQueue\" must be an integer");
            // A negative number is accepted and means the shader's queue, as RenderQueue reads it.
            material->renderQueue_ = v.GetInt();
        } else if (key == "properties") {
            if (!v.IsObject()) Fail(source, "\"properties\" must be an object");
            // Declares each entry instead of just setting it, so HasProperty is true even for
            // names the shader lacks.
            for (const auto& p : v.GetObject())
                material->DeclareProperty(
                    Str(p.name), render_content::ReadValue(p.value, source, "property \"" + Str(p.name) + "\""));
        } else if (key == "passes") {
            if (!v.IsObject()) Fail(source, "\"passes\" must be an object of pass names and true or false");
            // Names are not checked against the shader's passes; a switch for an unknown pass is
            // simply stored.
            for (const auto& p : v.GetObject()) {
                if (!p.value.IsBool()) Fail(source, "pass \"" + Str(p.name) + "\": expects true or false");
                material->SetShaderPassEnabled(Str(p.name), p.value.GetBool());
            }
        } else if (key == "keywords") {
            if (!v.IsArray()) Fail(source, "\"keywords\" must be an array of strings");
            for (const auto& k : v.GetArray()) {
                if (!k.IsString() || k.GetStringLength() == 0) Fail(source, "\"keywords\" must be an array of strings");
                material->EnableKeyword(Str(k));
            }
        } else {
            // Rejecting unknown keys makes a misspelt one show up instead of being ignored.
            Fail(source, "unknown key \"" + key + "\"");
        }
    }
    return material;
}

std::shared_ptr<Material> Material::FromAny(const Any& value) {
    if (value.IsNone()) return nullptr;
    if (auto material = value.As<Material>()) return material;
    // The extension is added so that Parse can strip it again as a file stem. An asset named
    // "Rock.v2" becomes "Rock.v2.mat" and keeps the name "Rock.v2"; without the suffix it would
    // shrink to "Rock".
    if (auto text = value.As<TextAsset>())
        return Cache().Get(text, [](const TextAsset& t) { return Parse(t.Text(), t.Name() + kExtension); });
    throw AnyError("a Material or a material asset expected");
}

void Material::SetShader(const std::shared_ptr<Shader>& shader) { shader_ = shader; }

std::int32_t Material::RenderQueue() const {
    // Zero counts as a set queue; only negative values fall through to the shader.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->RenderQueue() : 2000;
}

// Does not look at values_: a name that was merely set can be read back, yet is not reported as a
// property.
bool Material::HasProperty(const std::string& name) const {
    return declared_.count(name) != 0 || (shader_ && shader_->HasProperty(name));
}

void Material::DeclareProperty(const std::string& name, const MaterialValue& value) {
    declared_.insert(name);
    values_[name] = value;
}

// The pointer refers to storage inside this material or its shader, so use it at once and do not
// hold it across a change of shader.
const MaterialValue* Material::FindValue(const std::string& name) const {
    if (auto it = values_.find(name); it != values_.end()) return &it->second;
    return shader_ ? shader_->DefaultValue(name) : nullptr;
}

float Material::GetFloat(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsFloat() : 0.0f;
}
void Material::SetFloat(const std::string& name, float value) { Set(name, MaterialValue::Float(value)); }
// Integers are stored as floats, and reading one cuts off the fraction: 2.7 gives 2 and -2.7 gives
// -2. Whole numbers are exact up to 16777216; beyond that, some are rounded to a neighbour.
std::int32_t Material::GetInt(const std::string& name) const { return static_cast<std::int32_t>(GetFloat(name)); }
void Material::SetInt(const std::string& name, std::int32_t value) { SetFloat(name, static_cast<float>(value)); }
Color Material::GetColor(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsColor() : Color();
}
void Material::SetColor(const std::string& name, const Color& value) { Set(name, MaterialValue::Colour(value)); }
Vector4 Material::GetVector(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsVector() : Vector4();
}
void Material::SetVector(const std::string& name, const Vector4& value) { Set(name, MaterialValue::Vector(value)); }
std::shared_ptr<Object> Material::GetTexture(const std::string& name) const {
    const auto* v = FindValue(name);
    return v ? v->AsTexture() : nullptr;
}
void Material::SetTexture(const std::string& name, const std::shared_ptr<Object>& texture) {
    // Runs before the value is stored, so a refused texture leaves the previous one in place.
    CheckTexture(texture);
    Set(name, MaterialValue::Texture(texture));
}
Matrix4x4 Material::GetMatrix(const std::string& name) const {
    const auto* v = FindValue(name);
    // Checks the kind itself, so a value of another kind reads as the identity, just like a
    // missing one.
    return v && v->kind == MaterialValue::Kind::Matrix ? v->matrix : Matrix4x4::identity;
}
void Material::SetMatrix(const std::string& name, const Matrix4x4& value) { Set(name, MaterialValue::Matrix(value)); }

// Collecting into a set removes names that both the material and the shader declare, and gives the
// sorted order.
std::vector<std::string> Material::PropertyNames() const {
    std::set<std::string> names = declared_;
    if (shader_)
        for (const auto& [name, value] : shader_->Properties()) names.insert(name);
    return {names.begin(), names.end()};
}

// Values and declared names are merged, while keywords and disabled passes are replaced. Copying
// b=5 onto a=1, b=2 leaves a=1, b=5. Name, shader and render queue stay untouched.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    for (const auto& [name, value] : other.values_) values_[name] = value;
    declared_.insert(other.declared_.begin(), other.declared_.end());
    keywords_ = other.keywords_;
    disabledPasses_ = other.disabledPasses_;
}

// Stores only the passes that are off, in upper case, so "Shadow" and "SHADOW" share one entry.
// Enabling a pass that was never disabled does nothing.
void Material::SetShaderPassEnabled(const std::string& passName, bool enabled) {
    if (enabled)
        disabledPasses_.erase(Upper(passName));
    else
        disabledPasses_.insert(Upper(passName));
}

bool Material::GetShaderPassEnabled(const std::string& passName) const {
    return disabledPasses_.count(Upper(passName)) == 0;
}

// Without a shader these three report no passes, an empty name and -1 for not found.
std::int32_t Material::PassCount() const { return shader_ ? shader_->PassCount() : 0; }
std::string Material::GetPassName(std::int32_t index) const { return shader_ ? shader_->GetPassName(index) : ""; }
std::int32_t Material::FindPass(const std::string& name) const { return shader_ ? shader_->FindPass(name) : -1; }

// Null passes, which lets a setter clear a texture.
void Material::CheckTexture(const std::shared_ptr<Object>& texture) {
    if (!texture || std::dynamic_pointer_cast<Texture2D>(texture) || std::dynamic_pointer_cast<RenderTexture>(texture))
        return;
    throw std::invalid_argument("a texture must be a Texture2D or a RenderTexture");
}

}  // namespace vornel
