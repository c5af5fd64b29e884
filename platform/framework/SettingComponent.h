/*
 * Exposes one SettingStore as a framework component. The accessors forward straight to the store,
 * which does the conversions and tracks unsaved changes, while the overridden life-cycle methods
 * decide when the file is read and written.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/SettingStore.h"

namespace vornel::fw {

// The framework's settings store: the file "Setting.json" in the application's persistent data
// folder, read when the component awakes. Changes are written by Save, and, when something
// changed, at framework shutdown, at application quit and when the component is destroyed.
class SettingComponent : public FrameworkComponent {
public:
    static constexpr const char* kFileName = "Setting.json";

    const TypeInfo* Type() const override;

    // Loading again drops unsaved changes: the store clears its values and its dirty flag before
    // it reads the file.
    bool Load() { return store_.Load(); }
    bool Save() { return store_.Save(); }
    const std::string& FilePath() const { return store_.FilePath(); }

    int Count() const { return store_.Count(); }
    std::vector<std::string> GetAllSettingNames() const { return store_.GetAllSettingNames(); }
    bool HasSetting(const std::string& name) const { return store_.HasSetting(name); }
    bool RemoveSetting(const std::string& name) { return store_.RemoveSetting(name); }
    void RemoveAllSettings() { store_.RemoveAllSettings(); }

    // Each getter is a pair of overloads rather than one method with a default argument, so that
    // the reflection code can bind both forms. The short form falls back to the store's own
    // default: false, 0 or an empty string.
    bool GetBool(const std::string& name) const { return store_.GetBool(name); }
    bool GetBool(const std::string& name, bool defaultValue) const { return store_.GetBool(name, defaultValue); }
    void SetBool(const std::string& name, bool value) { store_.SetBool(name, value); }
    int GetInt(const std::string& name) const { return store_.GetInt(name); }
    int GetInt(const std::string& name, int defaultValue) const { return store_.GetInt(name, defaultValue); }
    void SetInt(const std::string& name, int value) { store_.SetInt(name, value); }
    float GetFloat(const std::string& name) const { return store_.GetFloat(name); }
    float GetFloat(const std::string& name, float defaultValue) const { return store_.GetFloat(name, defaultValue); }
    void SetFloat(const std::string& name, float value) { store_.SetFloat(name, value); }
    std::string GetString(const std::string& name) const { return store_.GetString(name); }
    std::string GetString(const std::string& name, const std::string& defaultValue) const {
        return store_.GetString(name, defaultValue);
    }
    void SetString(const std::string& name, const std::string& value) { store_.SetString(name, value); }

    // Changes made through this reference set the same dirty flag, so the shutdown hooks save them
    // too.
    SettingStore& Store() { return store_; }

    void Awake() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Starts with an empty path; until Awake sets one, Save logs a warning and returns false.
    SettingStore store_;
};

}  // namespace vornel::fw
