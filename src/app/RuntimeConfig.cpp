/*
 * Keeps text overrides for a fixed table of settings and converts them to typed values on reading.
 * Each override, whether from a file, a JSON text or a KEY=VALUE pair, goes through Set, which
 * looks the name up in the table and runs Check before the value enters values_. On the way out,
 * Get picks the override or else the table's default, and GetInt, GetBool and GetList convert that
 * text on each call. Defaults do not pass through Check, so a changed default has to meet its
 * key's rule by itself.
 */
#include "src/app/RuntimeConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <stdexcept>

#include "platform/core/FileUtil.h"

namespace vornel::game {

namespace {

bool IsHttpAddress(const std::string& v) {
    return (v.rfind("http://", 0) == 0 && v.size() > 7) || (v.rfind("https://", 0) == 0 && v.size() > 8);
}

bool IsKeyText(const std::string& v) {
    if (v.size() != 16 && v.size() != 24 && v.size() != 32) return false;
    // Bytes above 0x7F fail whether char is signed or not: as negative numbers they are below
    // 0x21, otherwise above 0x7E. The space, 0x20, is refused too.
    for (char c : v)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

// Refuses the characters that would make the text a URL or a user@host form. A colon passes, which
// is what lets host:port through.
bool IsHostText(const std::string& v) {
    if (v.empty()) return false;
    for (char c : v)
        if (c <= 0x20 || c > 0x7E || c == '/' || c == '?' || c == '#' || c == '@') return false;
    return true;
}

// A whole number from 1 to 2147483647, written with digits only.
bool IsPositiveCount(const std::string& v) {
    // Ten characters keep n at or below 9999999999, far inside long long, so the loop cannot
    // overflow. A ten-digit text such as 2147483648 gets through the loop and is refused by the
    // final comparison.
    if (v.empty() || v.size() > 10) return false;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 2147483647;
}

// A whole number from low to high, written with digits only.
bool IsCountIn(const std::string& v, long long low, long long high) {
    if (v.empty() || v.size() > 10) return false;
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= low && n <= high;
}

// At least one entry, each an http or https address.
std::string CheckAddressList(const std::string& v) {
    const auto entries = RuntimeConfig::SplitList(v);
    // SplitList skips blank entries, so a value like " , " arrives here as an empty list and gets
    // its own message.
    if (entries.empty()) return "must list at least one http:// or https:// address";
    for (const auto& entry : entries)
        if (!IsHttpAddress(entry)) return "must list http:// or https:// addresses, separated by commas";
    return "";
}

// An empty text when the value suits the key, else what is wrong with it.
std::string Check(const std::string& name, const std::string& value) {
    // The returned texts describe the rule and leave the value out, because Set copies them into
    // its error message and some keys are secret.
    if (name == RuntimeConfig::VersionServiceUrl || name == RuntimeConfig::AgreementUrl)
        return IsHttpAddress(value) ? "" : "must be an http:// or https:// address";
    if (name == RuntimeConfig::VersionServiceKey || name == RuntimeConfig::NetMsgKey || name == RuntimeConfig::ScriptKey)
        return IsKeyText(value) ? "" : "must be 16, 24 or 32 printable ASCII characters";
    if (name == RuntimeConfig::LoginAnchor) return IsHostText(value) ? "" : "must be a host name or address, optionally with :port";
    if (name == RuntimeConfig::AppVersion) {
        if (value.empty()) return "must not be empty";
        return RuntimeConfig::IsDottedVersion(value) ? "" : "must be two to four dot-separated whole numbers (1.0.5)";
    }
    if (name == RuntimeConfig::ResourceServerUrls) return CheckAddressList(value);
    if (name == RuntimeConfig::DownloadRetries)
        return IsCountIn(value, 0, 100) ? "" : "must be a whole number from 0 to 100";
    if (name == RuntimeConfig::DownloadAgents) return IsCountIn(value, 1, 64) ? "" : "must be a whole number from 1 to 64";
    if (name == RuntimeConfig::InstallPackage)
        return value == "true" || value == "false" ? "" : "must be true or false";
    if (name == RuntimeConfig::NetMaxFrameBytes || name == RuntimeConfig::NetMaxSendQueueBytes)
        return IsPositiveCount(value) ? "" : "must be a whole number of bytes from 1 to 2147483647";
    // Of the keys in the table, only DeviceId gets here: it accepts any text, including an empty
    // one. Unknown names would pass as well, which is why Set looks the name up first.
    return "";
}

}  // namespace

// Built on the first call and unchanged afterwards, so the pointers FindKey returns into it stay
// valid. A new key needs its row here and, if its values have a form to keep, a branch in Check.
const std::vector<RuntimeConfig::Key>& RuntimeConfig::Keys() {
    static const std::vector<Key> keys{
        {VersionServiceUrl, "http://127.0.0.1:8090/vmgmt/api/version", false, "address of the version-check service"},
        {VersionServiceKey, "Tr5uWq8eYn3oKa6j", true, "key of the version-check service's answers"},
        {NetMsgKey, "Qm7#tLw2Zp9!Xc4v", true, "key of the game-server messages"},
        {ScriptKey, "Qm7#tLw2Zp9!Xc4v", true, "key of the encrypted scripts"},
        {LoginAnchor, "127.0.0.1", false, "host of the login server's anchor, the latency probe's target"},
        {AgreementUrl, "http://127.0.0.1:8090/agreement.html", false, "address of the user-agreement page"},
        {AppVersion, "1.0.0", false, "the application's version text"},
        {DeviceId, "", false, "the device's unique identifier (empty: generated once and kept)"},
        {NetMaxFrameBytes, "4194304", false, "largest body a game-server frame may announce, in bytes"},
        {NetMaxSendQueueBytes, "16777216", false, "most bytes waiting to be sent to the game server"},
        {ResourceServerUrls, "http://127.0.0.1:8090/tev", false,
         "base addresses of the patch and resource servers, comma-separated; used when the version answer names none"},
        {DownloadRetries, "3", false, "further attempts at a failed download (download manager and resource update)"},
        {DownloadAgents, "3", false, "downloads that run at the same time"},
        {InstallPackage, "false", false, "whether the install-package step runs (true or false)"},
    };
    return keys;
}

const RuntimeConfig::Key* RuntimeConfig::FindKey(const std::string& name) {
    for (const Key& k : Keys())
        if (name == k.name) return &k;
    return nullptr;
}

RuntimeConfig& RuntimeConfig::Current() {
    static RuntimeConfig config;
    return config;
}

std::string RuntimeConfig::Get(const std::string& name) const {
    const Key* key = FindKey(name);
    if (!key) throw std::out_of_range("unknown configuration key '" + name + "'");
    auto it = values_.find(name);
    // Returns a copy, so a later Set or Reset does not change text a caller already holds.
    return it == values_.end() ? std::string(key->defaultValue) : it->second;
}

std::vector<std::string> RuntimeConfig::GetList(const std::string& name) const { return SplitList(Get(name)); }

// Text that is empty, holds a non-digit or exceeds 2147483647 gives 0, so 0 can also mean that the
// key is not a number key.
int RuntimeConfig::GetInt(const std::string& name) const {
    const std::string v = Get(name);
    long long n = 0;
    for (char c : v) {
        // The size test runs before the multiplication, so n stays near 21 billion at most and
        // cannot overflow long long. The last digit is covered by the test after the loop.
        if (c < '0' || c > '9' || n > 2147483647) return 0;
        n = n * 10 + (c - '0');
    }
    return n > 2147483647 ? 0 : static_cast<int>(n);
}

bool RuntimeConfig::GetBool(const std::string& name) const { return Get(name) == "true"; }

// For " a, ,b" the pieces are " a", " " and "b"; trimming empties the second one, and the result
// is "a" and "b".
std::vector<std::string> RuntimeConfig::SplitList(const std::string& value) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos) end = value.size();
        std::size_t first = start, last = end;
        while (first < last && (value[first] == ' ' || value[first] == '\t')) ++first;
        while (last > first && (value[last - 1] == ' ' || value[last - 1] == '\t')) --last;
        if (last > first) entries.push_back(value.substr(first, last - first));
        // Steps over the comma. After the last piece end equals value.size(), so start passes the
        // size and the loop ends, for an empty value too.
        start = end + 1;
    }
    return entries;
}

bool RuntimeConfig::IsDottedVersion(const std::string& value) {
    int components = 0;
    std::size_t digits = 0;
    for (char c : value) {
        if (c == '.') {
            // A dot must follow at least one digit, which refuses ".1" and "1..2"; the same test
            // after the loop refuses "1.".
            if (digits == 0) return false;
            ++components;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 9) return false;  // each component fits a 32-bit number
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    // The last component has no dot after it and is counted here: "1.0.5" leaves the loop with 2
    // and ends with 3.
    ++components;
    return components >= 2 && components <= 4;
}

bool RuntimeConfig::Set(const std::string& name, const std::string& value, std::string& error) {
    if (!FindKey(name)) {
        error = "unknown configuration key '" + name + "'";
        return false;
    }
    if (std::string problem = Check(name, value); !problem.empty()) {
        error = "configuration key '" + name + "' " + problem;
        return false;
    }
    // Reached after both checks, so a refused value leaves the earlier override in place.
    values_[name] = value;
    return true;
}

// Splits at the first '=', so the value may itself contain '='. An empty value is passed on for
// Check to judge: "deviceId=" is stored, "appVersion=" is refused. Blanks around the name are not
// trimmed and make it unknown.
bool RuntimeConfig::SetAssignment(const std::string& assignment, std::string& error) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "expected KEY=VALUE";
        return false;
    }
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

bool RuntimeConfig::LoadFile(const std::string& path, std::string& error) {
    auto text = FileUtil::ReadAllText(path);
    if (!text) {
        error = "cannot read configuration file " + path;
        return false;
    }
    return LoadText(*text, path, error);
}

bool RuntimeConfig::LoadText(const std::string& json, const std::string& source, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        error = source + ": " + rapidjson::GetParseError_En(doc.GetParseError()) + " (at offset " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        error = source + ": expected a JSON object of settings";
        return false;
    }
    // Members are applied to a copy that replaces this object after the last one succeeds, so a
    // bad member in the middle changes nothing. Starting from the current values keeps earlier
    // overrides the text does not mention.
    RuntimeConfig staged = *this;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        // Numbers and booleans must be quoted as well: "downloadRetries": "5" is accepted, a plain
        // 5 is not.
        if (!it->value.IsString()) {
            error = source + ": configuration key '" + name + "' must be a string";
            return false;
        }
        std::string problem;
        if (!staged.Set(name, std::string(it->value.GetString(), it->value.GetStringLength()), problem)) {
            error = source + ": " + problem;
            return false;
        }
    }
    *this = std::move(staged);
    return true;
}

}  // namespace vornel::game
