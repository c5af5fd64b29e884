#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vornel::fw {

// Named settings kept in one JSON file: an object whose members are the settings, each a JSON
// boolean, integer, number or string. Setters mark the store dirty; nothing is written until
// Save. Getters convert between kinds where the meaning is plain (see the .cpp) and give the
// default otherwise.
class SettingStore {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    explicit SettingStore(std::string filePath = {}) : filePath_(std::move(filePath)) {}

    const std::string& FilePath() const { return filePath_; }
    void SetFilePath(std::string filePath) { filePath_ = std::move(filePath); }

    // Replaces the settings with the file's. A missing, unreadable or corrupt file leaves the
    // store empty, logs a warning and returns false.
    bool Load();
    // Replaces the file atomically (a temporary beside it renamed over it), so a crash leaves
    // either the old file or the new one. False (with a warning, the store still dirty) when
    // writing fails.
    bool Save();
    // Save when something changed since the last Load or Save.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty_; }

    int Count() const { return static_cast<int>(values_.size()); }
    std::vector<std::string> GetAllSettingNames() const;
    bool HasSetting(const std::string& name) const { return values_.count(name) != 0; }
    bool RemoveSetting(const std::string& name);
    void RemoveAllSettings();

    bool GetBool(const std::string& name, bool defaultValue = false) const;
    void SetBool(const std::string& name, bool value) { Set(name, value); }
    int GetInt(const std::string& name, int defaultValue = 0) const;
    void SetInt(const std::string& name, int value) { Set(name, static_cast<std::int64_t>(value)); }
    float GetFloat(const std::string& name, float defaultValue = 0) const;
    void SetFloat(const std::string& name, float value) { Set(name, static_cast<double>(value)); }
    std::string GetString(const std::string& name, const std::string& defaultValue = {}) const;
    void SetString(const std::string& name, const std::string& value) { Set(name, value); }

    // The JSON text Save writes; Parse reads one back (false for anything but an object).
    std::string ToJson() const;
    static bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error);

private:
    void Set(const std::string& name, Value value);
    const Value* Find(const std::string& name) const;

    std::string filePath_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace vornel::fw
