/*
 * Keeps preferences in memory as a map from key to an int, float or string, backed by one JSON
 * file. Operations on the values call EnsureLoaded first, so the file is read on first use.
 * Setters and deletions change only the map and raise dirty_; Save writes the whole map and clears
 * the flag. The file groups entries into one section per type, because a JSON number alone would
 * not tell an int from a float.
 */
#include "platform/engine/PlayerPreferences.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace vornel {

PlayerPreferences::PlayerPreferences(std::string folder) : folder_(std::move(folder)) {}

PlayerPreferences& PlayerPreferences::Current() {
    // Without a running engine, callers share one instance that lives until the process ends.
    if (Engine* e = Engine::Current()) return e->Preferences();
    static PlayerPreferences idle;
    return idle;
}

std::string PlayerPreferences::FilePath() const {
    return FileUtil::Join(folder_.empty() ? Application::PersistentDataPath() : folder_, kFileName);
}

void PlayerPreferences::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is not tried again on each access; the
    // map then starts empty.
    loaded_ = true;
    // The folder is fixed on first use, so Save writes where the values were read even if the
    // persistent path changes later.
    if (folder_.empty()) folder_ = Application::PersistentDataPath();
    std::string file = FilePath();
    auto text = FileUtil::ReadAllText(file);
    if (!text) return;
    rapidjson::Document doc;
    doc.Parse(text->data(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) {
        EngineLog::LogWarning("player preferences in " + file + " are unreadable and were ignored");
        return;
    }
    // A section that is absent or not an object is skipped without affecting the others. Within a
    // section, an entry of the wrong type is dropped on its own.
    auto section = [&](const char* name, auto&& read) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd() || !it->value.IsObject()) return;
        for (const auto& m : it->value.GetObject()) read(std::string(m.name.GetString()), m.value);
    };
    section("int", [&](const std::string& key, const rapidjson::Value& v) {
        // IsInt accepts only whole numbers that fit 32 bits, so 1.5 or 3000000000 is left out.
        if (v.IsInt()) values_[key] = static_cast<std::int32_t>(v.GetInt());
    });
    section("float", [&](const std::string& key, const rapidjson::Value& v) {
        // IsNumber also admits a number written without a fraction: 2 in this section is read as
        // 2.0.
        if (v.IsNumber()) values_[key] = static_cast<float>(v.GetDouble());
    });
    section("string", [&](const std::string& key, const rapidjson::Value& v) {
        if (v.IsString()) values_[key] = std::string(v.GetString(), v.GetStringLength());
    });
}

void PlayerPreferences::SetInt(const std::string& key, std::int32_t value) {
    EnsureLoaded();
    // A key holds one value of one type, so this also replaces a float or string stored under it,
    // and GetString then returns its default.
    values_[key] = value;
    dirty_ = true;
}

void PlayerPreferences::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

void PlayerPreferences::SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

std::int32_t PlayerPreferences::GetInt(const std::string& key, std::int32_t defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds another type; there is no conversion, so a float 3.0
    // read as an int yields the default.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PlayerPreferences::GetFloat(const std::string& key, float defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PlayerPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool PlayerPreferences::HasKey(const std::string& key) {
    EnsureLoaded();
    return values_.contains(key);
}

void PlayerPreferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Removing an absent key changes nothing and leaves the flag as it was.
    if (values_.erase(key) > 0) dirty_ = true;
}

void PlayerPreferences::DeleteAll() {
    // Loading first matters even though everything is dropped: otherwise the next access would
    // read the old entries back from the file, and dirty_ would not show that there was something
    // to delete.
    EnsureLoaded();
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PlayerPreferences::Save() {
    EnsureLoaded();
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    // `pick` only carries a type; its value is unused. Each call walks the whole map and writes
    // the entries of that type, so a key lands in exactly one section.
    auto section = [&](const char* name, auto pick) {
        w.Key(name);
        w.StartObject();
        for (const auto& [key, value] : values_) {
            const auto* v = std::get_if<decltype(pick)>(&value);
            if (!v) continue;
            w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
            if constexpr (std::is_same_v<decltype(pick), std::int32_t>) w.Int(*v);
            else if constexpr (std::is_same_v<decltype(pick), float>) w.Double(static_cast<double>(*v));
            else w.String(v->data(), static_cast<rapidjson::SizeType>(v->size()));
        }
        w.EndObject();
    };
    section("int", std::int32_t{});
    section("float", float{});
    section("string", std::string{});
    w.EndObject();
    std::string error;
    // On failure dirty_ is left alone and the map is intact, so Save can be called again.
    if (!FileUtil::WriteAllText(FilePath(), std::string_view(buffer.GetString(), buffer.GetSize()), &error)) {
        EngineLog::LogError("player preferences not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace vornel
