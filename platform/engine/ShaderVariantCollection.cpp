/*
 * Parses shader variant collections from JSON and keeps a process-wide count of those warmed up.
 * Parse checks the document from the outside in and throws ContentError at the first mismatch, so
 * a caller gets either a complete collection or none. Warming sets a mark on the collection and
 * raises the shared counter; nothing is compiled.
 */
#include "platform/engine/ShaderVariantCollection.h"

#include <atomic>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"

namespace vornel {

namespace {

std::atomic<std::int32_t> warmedUpCount{0};

// The extension is taken from the file name, not the whole path, so a dot in a folder name does
// not matter.
std::string NameOf(const std::string& source) {
    std::string name = FileUtil::FileName(source);
    std::string ext = FileUtil::Extension(name);
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return name;
}

[[noreturn]] void Fail(const std::string& source, const std::string& what) { throw ContentError(source + ": " + what); }

// Passing the length keeps a NUL inside a JSON string, which would otherwise cut the text short.
std::string Text(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

}  // namespace

ShaderVariantCollection::ShaderVariantCollection(std::string name, std::string source, std::vector<Shader> shaders)
    : name_(std::move(name)), source_(std::move(source)), shaders_(std::move(shaders)) {}

const TypeInfo* ShaderVariantCollection::Type() const {
    return TypeRegistry::Instance().Find<ShaderVariantCollection>();
}

// An empty keyword set counts as a variant too: shaders with 2 and 3 sets give 5.
int ShaderVariantCollection::VariantCount() const {
    int n = 0;
    for (const Shader& s : shaders_) n += static_cast<int>(s.variants.size());
    return n;
}

void ShaderVariantCollection::WarmUp() {
    if (warmedUp_) return;
    warmedUp_ = true;
    ++warmedUpCount;
}

std::int32_t ShaderVariantCollection::WarmedUpCount() { return warmedUpCount.load(); }

// Collections keep their own mark, so one warmed before the reset does not count again when WarmUp
// is called on it.
void ShaderVariantCollection::ResetWarmedUpCount() { warmedUpCount = 0; }

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::Parse(const std::string& json,
                                                                        const std::string& source) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError())
        Fail(source, "invalid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                         rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) Fail(source, "a shader variant collection is a JSON object");
    std::vector<Shader> shaders;
    // An empty object passes and gives a collection without shaders. Keys other than "shaders" are
    // refused, so a misspelt key is reported instead of ignored.
    for (const auto& m : doc.GetObject()) {
        std::string key = Text(m.name);
        if (key != "shaders") Fail(source, "unknown key \"" + key + "\"");
        if (!m.value.IsArray()) Fail(source, "\"shaders\" must be an array");
        std::set<std::string> names;
        for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i) {
            const auto& s = m.value[i];
            std::string where = "shaders[" + std::to_string(i) + "]";
            if (!s.IsObject()) Fail(source, where + ": a shader is an object {\"name\": ..., \"variants\": [...]}");
            Shader shader;
            // Fields may come in any order, so a missing name can be reported only after the whole
            // object has been read. Leaving out "variants" is accepted and gives a shader with
            // none.
            bool hasName = false;
            for (const auto& f : s.GetObject()) {
                std::string field = Text(f.name);
                if (field == "name") {
                    if (!f.value.IsString() || f.value.GetStringLength() == 0)
                        Fail(source, where + ": \"name\" must be a non-empty string");
                    shader.name = Text(f.value);
                    hasName = true;
                } else if (field == "variants") {
                    if (!f.value.IsArray()) Fail(source, where + ": \"variants\" must be an array of keyword arrays");
                    for (rapidjson::SizeType j = 0; j < f.value.Size(); ++j) {
                        const auto& set = f.value[j];
                        // The position goes into the message, as in "shaders[0].variants[1]" for
                        // the second variant of the first shader.
                        std::string at = where + ".variants[" + std::to_string(j) + "]";
                        if (!set.IsArray()) Fail(source, at + ": a variant is an array of keywords");
                        // Stays empty for [], so [[], ["A"]] adds two variants, the first without
                        // keywords.
                        std::vector<std::string> keywords;
                        for (const auto& k : set.GetArray()) {
                            if (!k.IsString() || k.GetStringLength() == 0)
                                Fail(source, at + ": keywords must be non-empty strings");
                            keywords.push_back(Text(k));
                        }
                        shader.variants.push_back(std::move(keywords));
                    }
                } else {
                    Fail(source, where + ": unknown key \"" + field + "\"");
                }
            }
            if (!hasName) Fail(source, where + ": missing \"name\"");
            // insert copies the name and reports false in second when it is already there. This
            // has to come before the shader is moved into the list.
            if (!names.insert(shader.name).second) Fail(source, where + ": duplicate shader \"" + shader.name + "\"");
            shaders.push_back(std::move(shader));
        }
    }
    return std::make_shared<ShaderVariantCollection>(NameOf(source), source, std::move(shaders));
}

}  // namespace vornel
