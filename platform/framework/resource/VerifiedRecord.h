#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Any.h"

namespace vornel::fw {

// The read-write folder's record of its verified files ("verified.record" at the read-write root): for each
// file that was checked against a version list after it was written there, its asset name, length, hash code
// and the file's write time when it was checked. The updatable modes use a read-write file only when the record
// names it with the length and hash code the version list asks for; a file that is not in the record (a write
// that was cut off, a copy from elsewhere) is never loaded before a resource check has verified it.
//
// Each verified file appends one line and flushes it to the device, so a run that is killed keeps every file
// verified before the kill. Every line carries its own CRC-32: a torn or damaged line is skipped and its file
// verified again. A resource check rewrites the record whole (atomically). The format is in docs/formats.md.
class VerifiedRecord {
public:
    static constexpr const char* kFileName = "verified.record";
    static constexpr const char* kHeader = "vornel-verified-files 1";

    struct Entry {
        std::string Name;
        std::int64_t Length = 0;
        std::int32_t HashCode = 0;
        // The file's last write time in the file clock's ticks when it was verified.
        std::int64_t WriteTime = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    // The entries of a record file; a later line for a name replaces an earlier one. A missing file gives an
    // empty record; a file with another header is ignored whole. Skipped lines are counted in `skipped`.
    static Map Read(const std::string& path, int* skipped = nullptr);
    static Map Parse(const Bytes& bytes, int* skipped = nullptr);
    // Appends one entry and flushes it to the device (writing the header first into a new or empty file).
    static bool Append(const std::string& path, const Entry& entry, std::string* error = nullptr);
    // Replaces the whole record atomically.
    static bool Rewrite(const std::string& path, const Map& entries, std::string* error = nullptr);
    static Bytes Serialize(const Map& entries);
    static std::string Line(const Entry& entry);

    // The file's last write time in the file clock's ticks; nullopt when it cannot be read.
    static std::optional<std::int64_t> WriteTimeOf(const std::string& path);
};

}  // namespace vornel::fw
