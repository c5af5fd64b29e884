#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Any.h"
#include "platform/engine/ContentError.h"

namespace vornel::fw {

// The version list of packaged content: the patch number and, for every file below the content root, its
// length and CRC-32 and those of its compressed form on the resource server. One reader and one writer
// serve the packer, the package mode and the hot update. The text format is in docs/formats.md; the
// list's last line is a CRC-32 of everything before it, so a truncated or altered list is refused whole.
class VersionList {
public:
    // The list's file name at the read-only (and read-write) root.
    static constexpr const char* kFileName = "version.list";
    static constexpr const char* kHeader = "vornel-version-list";
    static constexpr int kFormatVersion = 1;

    struct Entry {
        // The asset name: the file's path below the root, "/" separated.
        std::string Name;
        std::int64_t Length = 0;
        // CRC-32 of the file's bytes, as a signed 32-bit number.
        std::int32_t HashCode = 0;
        std::int64_t ZipLength = 0;
        std::int32_t ZipHashCode = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    VersionList() = default;
    explicit VersionList(std::int32_t patch) : patch_(patch) {}

    // Reads a list; `source` names it in messages. Throws ContentError ("<source>: <what is wrong>") for a
    // wrong header or format version, a missing checksum line (truncated), a checksum that does not match,
    // malformed or negative numbers, duplicate or unsafe names, unknown lines and data after the checksum.
    static VersionList Parse(const Bytes& bytes, const std::string& source);
    // The list text, entries sorted by name.
    Bytes Serialize() const;

    // CRC-32 (zlib's) as a signed 32-bit number; used for files and for the list file itself.
    static std::int32_t HashCode(std::span<const std::uint8_t> bytes);
    static std::int32_t HashCode(const Bytes& bytes) { return HashCode(std::span<const std::uint8_t>(bytes)); }

    // A relative "/" separated name without empty, "." or ".." segments, backslashes or control characters.
    // Names from outside (scripts, lists, servers) must pass this before they become paths.
    static bool IsSafeName(std::string_view name);

    std::int32_t Patch() const { return patch_; }
    void SetPatch(std::int32_t patch) { patch_ = patch; }

    // Adds an entry; throws std::invalid_argument for an unsafe name, a name already present or a negative
    // length.
    void Add(Entry entry);
    // The entry of that name, or null.
    const Entry* Find(std::string_view name) const;
    // Sorted by name.
    const std::vector<Entry>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    friend bool operator==(const VersionList&, const VersionList&) = default;

private:
    std::int32_t patch_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace vornel::fw
