#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Any.h"

struct zip;

namespace vornel::game {

// A ZIP archive opened for extraction. Entries are listed in archive order and extracted one at a time into a
// target folder, never outside it:
//   - names that are absolute, start with a drive letter ("C:"), contain a backslash or a ".." segment are
//     refused, as are symbolic links and entries declared larger than Options::maxEntrySize or than the free
//     space of the target's file system; each refusal is an error log naming the entry;
//   - a file is written to a fresh temporary name in its folder and renamed over its real name only when all
//     its bytes are written and their CRC-32 matches the archive's, so an interrupted or corrupt extraction
//     never leaves a partial file under the real name (an existing file there is replaced, never truncated);
//   - missing folders are created; an entry that cannot be written is logged by name and the archive stays
//     usable for the next one.
// Opening throws ZipError; extracting an entry never throws for a problem of that entry. Main thread only.
class ZipExtractor {
public:
    static constexpr std::uint64_t kDefaultMaxEntrySize = std::uint64_t{1} << 30;  // 1 GiB
    static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

    // Free bytes available where the path lies, or nullopt when it cannot be told.
    using FreeSpaceProbe = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>;

    struct Options {
        std::uint64_t maxEntrySize = kDefaultMaxEntrySize;
        // Empty: std::filesystem::space(folder).available. Asked before the first file, then again every 64
        // files or whenever an entry seems not to fit.
        FreeSpaceProbe freeSpace;
    };

    struct Entry {
        std::uint64_t index = 0;
        std::string name;               // as stored, UTF-8
        std::uint64_t size = 0;         // declared uncompressed size
        std::uint64_t compressedSize = 0;
        std::uint32_t crc = 0;
        bool isFolder = false;          // the name ends with "/"
        bool isSymbolicLink = false;    // Unix mode in the external attributes says so
    };

    enum class Outcome { Written, Skipped, Failed };

    // Throws ZipError naming the file when it is missing, unreadable or not a ZIP archive.
    explicit ZipExtractor(const std::string& archivePath);
    ZipExtractor(const std::string& archivePath, Options options);
    ~ZipExtractor();
    ZipExtractor(const ZipExtractor&) = delete;
    ZipExtractor& operator=(const ZipExtractor&) = delete;

    const std::string& ArchivePath() const { return path_; }
    const Options& GetOptions() const { return options_; }
    // Entries in the archive.
    std::uint64_t Count() const { return count_; }
    // Throws ZipError for an index out of range, a closed archive or an unreadable directory record.
    Entry EntryAt(std::uint64_t index) const;

    // Extracts one entry below targetFolder, copying through buffer (the extractor's own when empty).
    // Written for a file or folder now in place; Skipped for an empty name (silently) or a refused entry;
    // Failed when it could not be read or written.
    Outcome Extract(const Entry& entry, const std::string& targetFolder, std::span<std::uint8_t> buffer = {});
    Outcome Extract(std::uint64_t index, const std::string& targetFolder, std::span<std::uint8_t> buffer = {});

    // Why a name may not be extracted, or "" when it may (the empty name included).
    static std::string UnsafeNameReason(std::string_view name);

    // Releases the archive; later calls are refused. Idempotent.
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    std::uint64_t WrittenCount() const { return written_; }
    std::uint64_t SkippedCount() const { return skipped_; }
    std::uint64_t FailedCount() const { return failed_; }

private:
    Outcome Skip(const Entry& entry, const std::string& reason);
    Outcome Fail(const Entry& entry, const std::string& reason);
    // Writes the entry's data to a temporary file in its folder, checks it and renames it to target.
    bool WriteFile(const Entry& entry, const std::filesystem::path& target, std::span<std::uint8_t> buffer,
                   std::string& error);

    // Free bytes for an entry of `need` bytes: the file system is asked again after kSpaceReuses entries or
    // when the estimate is too small.
    std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& folder, std::uint64_t need);

    static constexpr int kSpaceReuses = 64;

    std::string path_;
    Options options_;
    zip* archive_ = nullptr;
    std::uint64_t count_ = 0;
    Bytes buffer_;
    std::uint64_t written_ = 0;
    std::uint64_t skipped_ = 0;
    std::uint64_t failed_ = 0;
    bool spaceKnown_ = false;
    std::uintmax_t spaceLeft_ = 0;
    int spaceReuses_ = 0;
};

}  // namespace vornel::game
