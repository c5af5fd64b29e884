#pragma once

#include <map>
#include <string>
#include <vector>

namespace vornel::game {

// The runtime's configuration: addresses and keys the program shares with its servers and its content
// packer. Every key has a default; a JSON file (an object of string values) overrides the defaults and
// single settings override the file. Values of secret keys never appear in messages or logs.
class RuntimeConfig {
public:
    struct Key {
        const char* name;
        const char* defaultValue;
        bool secret;
        const char* meaning;
    };

    static constexpr const char* VersionServiceUrl = "versionServiceUrl";
    static constexpr const char* VersionServiceKey = "versionServiceKey";
    static constexpr const char* NetMsgKey = "netMsgKey";
    static constexpr const char* ScriptKey = "scriptKey";
    static constexpr const char* LoginAnchor = "loginAnchor";
    static constexpr const char* AgreementUrl = "agreementUrl";
    static constexpr const char* AppVersion = "appVersion";
    static constexpr const char* DeviceId = "deviceId";
    static constexpr const char* NetMaxFrameBytes = "netMaxFrameBytes";
    static constexpr const char* NetMaxSendQueueBytes = "netMaxSendQueueBytes";
    static constexpr const char* ResourceServerUrls = "resourceServerUrls";
    static constexpr const char* DownloadRetries = "downloadRetries";
    static constexpr const char* DownloadAgents = "downloadAgents";
    static constexpr const char* InstallPackage = "installPackage";

    // Every key in a fixed order.
    static const std::vector<Key>& Keys();
    static const Key* FindKey(const std::string& name);

    // The process's configuration.
    static RuntimeConfig& Current();

    // The value of a known key (its default unless set); throws std::out_of_range for an unknown key.
    std::string Get(const std::string& name) const;
    bool IsSet(const std::string& name) const { return values_.count(name) != 0; }
    // A list key's entries (comma-separated, blanks around them dropped, empty entries skipped).
    std::vector<std::string> GetList(const std::string& name) const;
    // A number key's value (the values are checked when set).
    int GetInt(const std::string& name) const;
    // A true / false key's value.
    bool GetBool(const std::string& name) const;

    // The entries of a comma-separated list value, trimmed, empty ones skipped.
    static std::vector<std::string> SplitList(const std::string& value);
    // Whether the text is two to four dot-separated whole numbers ("1.0.5").
    static bool IsDottedVersion(const std::string& value);

    // Validates and stores one value; false with a message (naming the key, never a secret value).
    bool Set(const std::string& name, const std::string& value, std::string& error);
    // "KEY=VALUE".
    bool SetAssignment(const std::string& assignment, std::string& error);
    // Reads a JSON object whose members are known keys with string values; nothing is kept on an error.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& json, const std::string& source, std::string& error);

    // Back to the defaults.
    void Reset() { values_.clear(); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace vornel::game
