/*
 * Turns JSON descriptions into Shader objects and keeps shaders by name, global values and global
 * keywords in one per-engine ShaderState. Parse passes the document to ReadShader, which builds a
 * shader without entering it in the table; Register and FindOrCreate do that, and Find sees only
 * what they stored. Property ids live apart in a process-wide table, so they do not depend on
 * which engine is running.
 */
#include "platform/engine/render/Shader.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/Type.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/render/EngineLocal.h"
#include "platform/engine/render/RenderContent.h"

namespace vornel {
namespace {

struct ShaderState {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    std::map<std::string, MaterialValue> globals;
    std::set<std::string> keywords;
};

ShaderState& State() {
    static auto* local = new EngineLocal<ShaderState>;
    return local->Get();
}

// The two members mirror each other: ids maps a name to its number, and names holds that name at
// the index equal to the number. The empty string at index 0 reserves that slot, which is why
// numbering starts at 1.
struct PropertyIds {
    std::map<std::string, std::int32_t> ids;
    std::vector<std::string> names{""};
};

PropertyIds& Ids() {
    static auto* ids = new PropertyIds;
    return *ids;
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Shader::Shader(std::string name) : name_(std::move(name)) {}

const TypeInfo* Shader::Type() const { return TypeRegistry::Instance().Find<Shader>(); }

std::shared_ptr<Shader> Shader::Parse(const std::string& json, const std::string& source) {
    return render_content::ReadShader(render_content::Parse(json, source), source);
}

// Checks the name first because the constructor needs it, then applies the other keys in document
// order. Absent keys leave the Shader's defaults in place. If a key is repeated, a later
// renderQueue replaces the earlier one, while a second passes list is appended.
std::shared_ptr<Shader> render_content::ReadShader(const rapidjson::Value& doc, const std::string& source) {
    // Each check relies on Fail not returning, since the code after it reads the value as the type
    // just tested.
    if (!doc.IsObject()) Fail(source, "a shader description must be a JSON object");
    auto name = doc.FindMember("name");
    if (name == doc.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)
        Fail(source, "a shader needs a non-empty \"name\"");
    auto shader = std::make_shared<Shader>(Str(name->value));
    for (const auto& m : doc.GetObject()) {
        const std::string key = Str(m.name);
        const auto& v = m.value;
        // Already consumed above; without this skip it would end up in the unknown-key branch.
        if (key == "name") continue;
        if (key == "properties") {
            if (!v.IsObject()) Fail(source, "\"properties\" must be an object");
            for (const auto& p : v.GetObject())
                shader->DeclareProperty(Str(p.name),
                                        render_content::ReadValue(p.value, source, "property \"" + Str(p.name) + "\""));
        } else if (key == "passes") {
            if (!v.IsArray()) Fail(source, "\"passes\" must be an array of names");
            for (const auto& p : v.GetArray()) {
                if (!p.IsString() || p.GetStringLength() == 0) Fail(source, "\"passes\" must be an array of names");
                // Order matters: the position in the list becomes the pass index that FindPass
                // returns.
                shader->AddPass(Str(p));
            }
        } else if (key == "renderQueue") {
            // IsInt accepts only whole numbers that fit a 32-bit int, so 2000.5 or a quoted "2000"
            // is rejected.
            if (!v.IsInt()) Fail(source, "\"renderQueue\" must be an integer");
            shader->SetRenderQueue(v.GetInt());
        } else if (key == "maximumLOD") {
            if (!v.IsInt()) Fail(source, "\"maximumLOD\" must be an integer");
            shader->SetMaximumLod(v.GetInt());
        } else if (key == "isSupported") {
            if (!v.IsBool()) Fail(source, "\"isSupported\" must be true or false");
            shader->SetSupported(v.GetBool());
        } else {
            // Unknown keys are errors, so a misspelt key is reported instead of silently leaving a
            // default; a new key needs its own branch here.
            Fail(source, "unknown key \"" + key + "\"");
        }
    }
    return shader;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& shaders = State().shaders;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

// The placeholder is registered before it is returned, so later calls with the same name get the
// same object until Register replaces it.
std::shared_ptr<Shader> Shader::FindOrCreate(const std::string& name) {
    if (auto found = Find(name)) return found;
    auto shader = std::make_shared<Shader>(name);
    Register(shader);
    return shader;
}

// Null is ignored. Replacing an entry does not touch the old shader: holders of its shared_ptr
// keep using it, and only later lookups see the new one.
void Shader::Register(const std::shared_ptr<Shader>& shader) {
    if (shader) State().shaders[shader->Name()] = shader;
}

std::int32_t Shader::PropertyToID(const std::string& name) {
    auto& ids = Ids();
    auto it = ids.ids.find(name);
    if (it != ids.ids.end()) return it->second;
    // The current size is the next free index, so it must be taken before push_back. With only the
    // reserved slot present, the first new name gets 1 and the second gets 2.
    const auto id = static_cast<std::int32_t>(ids.names.size());
    ids.ids.emplace(name, id);
    ids.names.push_back(name);
    return id;
}

std::string Shader::IdToName(std::int32_t id) {
    const auto& names = Ids().names;
    // The id > 0 test comes first so that a negative number never reaches the unsigned cast, where
    // it would become a huge index.
    return id > 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)] : std::string();
}

void Shader::SetGlobalFloat(const std::string& name, float value) {
    // Globals of every kind share one map, so setting a name again replaces its value even when
    // the earlier one was a color or a texture.
    State().globals[name] = MaterialValue::Float(value);
}
void Shader::SetGlobalColor(const std::string& name, const Color& value) {
    State().globals[name] = MaterialValue::Colour(value);
}
void Shader::SetGlobalVector(const std::string& name, const Vector4& value) {
    State().globals[name] = MaterialValue::Vector(value);
}
void Shader::SetGlobalTexture(const std::string& name, const std::shared_ptr<Object>& texture) {
    State().globals[name] = MaterialValue::Texture(texture);
}
void Shader::SetGlobalMatrix(const std::string& name, const Matrix4x4& value) {
    State().globals[name] = MaterialValue::Matrix(value);
}

namespace {
// Gives null for a name that was never set, which lets the getters choose their own fallback. The
// pointer refers into the map, so a later set of the same name changes what it points to.
const MaterialValue* Global(const std::string& name) {
    auto& globals = State().globals;
    auto it = globals.find(name);
    return it == globals.end() ? nullptr : &it->second;
}
}  // namespace

float Shader::GetGlobalFloat(const std::string& name) {
    const auto* v = Global(name);
    // Zero can mean either unset or set to zero; HasGlobal tells them apart.
    return v ? v->AsFloat() : 0.0f;
}
Color Shader::GetGlobalColor(const std::string& name) {
    const auto* v = Global(name);
    return v ? v->AsColor() : Color();
}
Vector4 Shader::GetGlobalVector(const std::string& name) {
    const auto* v = Global(name);
    return v ? v->AsVector() : Vector4();
}
std::shared_ptr<Object> Shader::GetGlobalTexture(const std::string& name) {
    const auto* v = Global(name);
    return v ? v->AsTexture() : nullptr;
}
bool Shader::HasGlobal(const std::string& name) { return Global(name) != nullptr; }

void Shader::EnableGlobalKeyword(const std::string& keyword) { State().keywords.insert(keyword); }
void Shader::DisableGlobalKeyword(const std::string& keyword) { State().keywords.erase(keyword); }
bool Shader::IsGlobalKeywordEnabled(const std::string& keyword) { return State().keywords.count(keyword) != 0; }

// The limit is held by GraphicsSettings and not in ShaderState, so both classes report the same
// number.
std::int32_t Shader::GlobalMaximumLod() { return GraphicsSettings::GlobalMaximumLod(); }
void Shader::SetGlobalMaximumLod(std::int32_t lod) { GraphicsSettings::SetGlobalMaximumLod(lod); }

void Shader::DeclareProperty(const std::string& name, const MaterialValue& defaultValue) {
    properties_[name] = defaultValue;
}

const MaterialValue* Shader::DefaultValue(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

std::int32_t Shader::FindPass(const std::string& name) const {
    // The wanted name is uppercased once, outside the loop. The first match wins: with passes
    // "Base" and "BASE", either spelling gives 0.
    const std::string wanted = Upper(name);
    for (std::size_t i = 0; i < passes_.size(); ++i)
        if (Upper(passes_[i]) == wanted) return static_cast<std::int32_t>(i);
    return -1;
}

std::string Shader::GetPassName(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < passes_.size() ? passes_[static_cast<std::size_t>(index)]
                                                                          : std::string();
}

}  // namespace vornel
