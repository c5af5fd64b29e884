#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace vornel {

// The player's stored choices: integer, float and string values by key, kept in a JSON file in the persistent
// data folder ("PlayerPreferences.json"). The file is read on first use and replaced atomically by Save; the
// engine also saves at shutdown when something changed.
class PlayerPreferences {
public:
    static constexpr const char* kFileName = "PlayerPreferences.json";

    // The folder is read on first use when empty (Application::PersistentDataPath()).
    explicit PlayerPreferences(std::string folder = {});

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // The default when the key is missing or holds another kind of value.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0);
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // False (with an error log) when the file cannot be written; the previous file is then intact.
    bool Save();
    bool IsDirty() const { return dirty_; }
    std::string FilePath() const;

    // The running engine's preferences (a process-wide set when none runs), as static calls.
    static PlayerPreferences& Current();

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void EnsureLoaded();

    std::string folder_;
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace vornel
