/*
 * Keeps settings in a sorted map of variants and converts that map to and from a JSON object. Load
 * fills the map through Parse, and Save writes the text ToJson builds from it. Setters and
 * removals only change memory and raise the dirty flag, which SaveIfDirty consults and a
 * successful Save clears. Getters look a value up with Find and convert it to the requested kind,
 * giving the caller's default when the name is absent or the value does not fit.
 */
#include "platform/framework/SettingStore.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/writer.h>
#include <rapidjson/stringbuffer.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

namespace {

// The two flags belong together: a float setting may hold NaN or infinity, which plain JSON cannot
// express. Without the write flag the writer rejects such a value and leaves its key without one;
// without the parse flag the next Load would refuse the whole file.
constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag;
constexpr unsigned kWriteFlags = rapidjson::kWriteNanAndInfFlag;

// Merges several lambdas into one visitor, so std::visit picks the lambda for the kind stored. A
// variant kind without a matching lambda fails to compile, which points out each place to extend
// when Value grows.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Succeeds only when the number uses up the whole text: "42" parses, while "42px", " 42", "+42"
// and an empty text do not. A number outside N's range also fails, through ec.
template <class N>
bool ParseWhole(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool InIntRange(std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

bool SettingStore::Load() {
    // Cleared before reading, so every failure below leaves an empty, undirty store. SaveIfDirty
    // then leaves the file on disk alone until a setting is changed.
    values_.clear();
    dirty_ = false;
    auto text = FileUtil::ReadAllText(filePath_);
    if (!text) {
        // A first run has no file yet; only a file that exists but cannot be read is worth a warning.
        if (FileUtil::Exists(filePath_))
            FrameworkLog::Warning("Setting file '" + filePath_ + "' is unreadable; settings start empty.");
        return false;
    }
    std::string error;
    // Parsed into a separate map, so values_ takes over a complete result or stays empty.
    std::map<std::string, Value> loaded;
    if (!Parse(*text, loaded, error)) {
        FrameworkLog::Warning("Setting file '" + filePath_ + "' is corrupt (" + error + "); settings start empty.");
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

bool SettingStore::Save() {
    std::string error;
    if (filePath_.empty()) {
        FrameworkLog::Warning("Setting file path is not set; settings are not saved.");
        return false;
    }
    // On failure dirty_ is left as it was, so a later SaveIfDirty tries again if changes were
    // pending.
    if (!FileUtil::WriteAllText(filePath_, ToJson(), &error)) {
        FrameworkLog::Warning("Settings are not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

// Having nothing to save counts as success.
bool SettingStore::SaveIfDirty() { return dirty_ ? Save() : true; }

std::vector<std::string> SettingStore::GetAllSettingNames() const {
    std::vector<std::string> names;
    names.reserve(values_.size());
    for (const auto& [name, value] : values_) names.push_back(name);
    return names;
}

bool SettingStore::RemoveSetting(const std::string& name) {
    // Removing an unknown name changes nothing, so it must not cause a write.
    if (!values_.erase(name)) return false;
    dirty_ = true;
    return true;
}

void SettingStore::RemoveAllSettings() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Overwrites any earlier value, whatever its kind, and marks the store dirty even when the new
// value equals the old one.
void SettingStore::Set(const std::string& name, Value value) {
    values_[name] = std::move(value);
    dirty_ = true;
}

// The pointer refers into the map and is valid only until that entry is removed or the map is
// cleared.
const SettingStore::Value* SettingStore::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

// Booleans also read from numbers (non-zero is true) and from "true"/"false"/"1"/"0".
bool SettingStore::GetBool(const std::string& name, bool defaultValue) const {
    const Value* v = Find(name);
    if (!v) return defaultValue;
    return std::visit(Overloaded{
                          [](bool b) { return b; },
                          [](std::int64_t i) { return i != 0; },
                          [](double d) { return d != 0; },
                          [&](const std::string& s) {
                              if (s == "true" || s == "True" || s == "1") return true;
                              if (s == "false" || s == "False" || s == "0") return false;
                              // Other spellings, such as "TRUE" or "yes", count as unreadable and
                              // give the default.
                              return defaultValue;
                          },
                      },
                      *v);
}

// Integers also read from integral numbers, booleans (1/0) and whole decimal texts, within range.
int SettingStore::GetInt(const std::string& name, int defaultValue) const {
    const Value* v = Find(name);
    if (!v) return defaultValue;
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1 : 0; },
                          [&](std::int64_t i) { return InIntRange(i) ? static_cast<int>(i) : defaultValue; },
                          [&](double d) {
                              // 3.0 reads as 3, but 3.5 gives the default instead of being
                              // rounded. NaN and infinity are turned away here too.
                              if (!std::isfinite(d) || d != std::trunc(d)) return defaultValue;
                              // The range test must come before the cast, because converting an
                              // out-of-range double to int is undefined behavior. For example,
                              // 2147483648.0 gives the default.
                              if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                                  return defaultValue;
                              return static_cast<int>(d);
                          },
                          [&](const std::string& s) {
                              int parsed = 0;
                              return ParseWhole(s, parsed) ? parsed : defaultValue;
                          },
                      },
                      *v);
}

// Floats also read from integers, booleans (1/0) and whole number texts.
float SettingStore::GetFloat(const std::string& name, float defaultValue) const {
    const Value* v = Find(name);
    if (!v) return defaultValue;
    // Large integers lose precision here, as a float holds 24 significant bits: 16777217 reads as
    // 16777216.
    return std::visit(Overloaded{
                          [](bool b) { return b ? 1.0f : 0.0f; },
                          [](std::int64_t i) { return static_cast<float>(i); },
                          [](double d) { return static_cast<float>(d); },
                          [&](const std::string& s) {
                              float parsed = 0;
                              return ParseWhole(s, parsed) ? parsed : defaultValue;
                          },
                      },
                      *v);
}

// Strings also read from the other kinds in their text form ("true", "42", "0.5").
std::string SettingStore::GetString(const std::string& name, const std::string& defaultValue) const {
    const Value* v = Find(name);
    if (!v) return defaultValue;
    return std::visit(Overloaded{
                          [](bool b) { return std::string(b ? "true" : "false"); },
                          [](std::int64_t i) { return std::to_string(i); },
                          [](double d) {
                              char buffer[64];
                              // Narrowing to float first gives the short text a user expects.
                              // SetFloat stores 0.1f as the double 0.10000000149011612; as a float
                              // its shortest exact form is "0.1".
                              auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d));
                              return ec == std::errc() ? std::string(buffer, ptr) : std::string();
                          },
                          [](const std::string& s) { return s; },
                      },
                      *v);
}

std::string SettingStore::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator, kWriteFlags>
        writer(buffer);
    writer.StartObject();
    // The map iterates in name order, so equal settings produce identical text whatever order they
    // were set in.
    for (const auto& [name, value] : values_) {
        // Passing the length keeps names that contain a zero character whole.
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        std::visit(Overloaded{
                       [&](bool b) { writer.Bool(b); },
                       [&](std::int64_t i) { writer.Int64(i); },
                       [&](double d) { writer.Double(d); },
                       [&](const std::string& s) {
                           writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
                       },
                   },
                   value);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// When it returns false, out is untouched and error says why. A member of an unsupported kind does
// not fail the parse; it is skipped with a warning.
bool SettingStore::Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the root is not an object";
        return false;
    }
    out.clear();
    for (const auto& m : doc.GetObject()) {
        std::string name(m.name.GetString(), m.name.GetStringLength());
        const auto& v = m.value;
        if (v.IsBool()) {
            out[name] = v.GetBool();
        } else if (v.IsInt64()) {
            out[name] = v.GetInt64();
        } else if (v.IsNumber()) {
            out[name] = v.GetDouble();
        } else if (v.IsString()) {
            out[name] = std::string(v.GetString(), v.GetStringLength());
        } else {
            FrameworkLog::Warning("Setting '" + name + "' has an unsupported value and is skipped.");
        }
    }
    return true;
}

}  // namespace vornel::fw
