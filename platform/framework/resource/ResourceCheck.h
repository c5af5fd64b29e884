#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/resource/VerifiedRecord.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw {

// The updatable modes' view of local content, read and compared on a worker thread.
//
// The list in force is the read-write root's version list when there is one, else the packaged (read-only)
// root's. A file of that list is up to date when its read-write copy, or failing that its packaged copy, has
// the list's length and hash code: a read-write copy counts when the verified record names it with them and
// its size and write time are as recorded, or when it is hashed now and matches (it is then recorded); a
// packaged copy counts when the packaged list names it with them (package reads verify the bytes again).
//
// The read-write root keeps three names for itself: VersionList::kFileName, VerifiedRecord::kFileName and the
// staging folder kStagingFolder, where downloads wait until they are verified.
class ResourceCheck {
public:
    static constexpr const char* kStagingFolder = ".update";

    struct Local {
        std::optional<VersionList> packaged;
        // The read-write root's own list, when it has a readable one.
        std::optional<VersionList> readWrite;
        VerifiedRecord::Map record;
        // The list in force: readWrite, else packaged, else none.
        const VersionList* Current() const { return readWrite ? &*readWrite : packaged ? &*packaged : nullptr; }
        // Why a list that exists could not be used (each names its file); empty when both read or are absent.
        std::string packagedError;
        std::string readWriteError;
    };
    // Reads both lists and the record; never throws.
    static Local ReadLocal(const std::string& readOnlyRoot, const std::string& readWriteRoot);

    struct Result {
        bool ok = false;
        // Why the check failed, naming the file.
        std::string error;
        Local local;
        // The read-write files that match the list in force (what the rewritten record holds).
        VerifiedRecord::Map verified;
        // The files to download, sorted by name.
        std::vector<VersionList::Entry> updates;
        std::int32_t removedCount = 0;
        std::int64_t updateTotalLength = 0;
        std::int64_t updateTotalZipLength = 0;
        // What went wrong without failing the check (a file that could not be deleted, a record not rewritten).
        std::vector<std::string> warnings;
    };
    // Compares the read-write root and the packaged content with the list in force. Deletes the read-write files
    // the list does not name (counted as removed), read-write copies that do not match the list, and staged
    // downloads no pending file needs; then rewrites the record with the verified files. Fails, changing
    // nothing, when there is no usable list. The read-write copies named in `suspects` (copies that failed a
    // read) are hashed whatever the record says.
    static Result Run(const std::string& readOnlyRoot, const std::string& readWriteRoot,
                      const std::set<std::string, std::less<>>& suspects = {});

    // Whether an asset name is one the read-write root keeps for itself.
    static bool IsReserved(std::string_view assetName);
    // The staging path of a file's compressed download, relative to the read-write root.
    static std::string StagingName(const std::string& remoteName);

    struct FileHash {
        std::int64_t Length = 0;
        std::int32_t HashCode = 0;
    };
    // Length and CRC-32 of a file, read in pieces; nullopt when it cannot be read.
    static std::optional<FileHash> HashFile(const std::string& path);
};

}  // namespace vornel::fw
