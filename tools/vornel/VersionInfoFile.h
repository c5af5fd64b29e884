#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vornel::tools {

// A problem with the fields given for versionInfo.json (the message names where they came from).
class VersionInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// versionInfo.json of a server folder: the version answer that the version-check service hands out, a JSON
// object of ResourceVersionInfo fields. The pack knows five of them; the others (whiteList, appUpdateUrl, the
// service addresses, ...) come from a template the publisher keeps.
class VersionInfoFile {
public:
    static constexpr const char* kFileName = "versionInfo.json";

    // The five values a pack knows.
    struct Values {
        std::int32_t patchNo = 0;
        std::int32_t versionListLength = 0;
        std::int32_t versionListHashCode = 0;
        std::int32_t versionListZipLength = 0;
        std::int32_t versionListZipHashCode = 0;
    };

    // The file's text: the template's members in their order (an empty template: none), the five values in
    // place of the template's own or appended in the order above, written with 4-space indents and a final
    // line feed. Throws VersionInfoError naming `source` when the template is not a JSON object, or when a
    // field of the result has a type the client cannot read (a whiteList in quotes, say).
    static std::string Compose(const std::string& templateText, const std::string& source, const Values& values);
};

}  // namespace vornel::tools
