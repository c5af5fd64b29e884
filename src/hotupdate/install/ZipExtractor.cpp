/*
 * Extracts single entries of a ZIP archive through libzip, so that a target file is replaced only
 * by complete, checked data. The constructor opens the archive and counts its entries, EntryAt
 * reads an entry's metadata, and Extract tests name, type, size and free space before WriteFile
 * copies the data. Problems with the archive are thrown as ZipError, while those of one entry are
 * logged and returned as an outcome. Extract also keeps running totals of written, skipped and
 * failed entries, along with a free-space estimate carried from one entry to the next.
 */
#include "src/hotupdate/install/ZipExtractor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include "platform/framework/FrameworkLog.h"
#include "src/hotupdate/install/ZipError.h"

namespace vornel::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;
// The mode for new files, further reduced by the process umask; permissions stored in the archive
// are not applied.
constexpr mode_t kFileMode = 0644;

std::string OpenErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A new file ".unzip-<process>-<n>" in the folder, created exclusively (never an existing file or link).
int CreateTemporary(const fs::path& folder, std::string& name) {
    // Shared by all extractors in the process, so their names differ; the process id separates
    // them from other processes.
    static std::atomic<std::uint64_t> serial{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = (folder / (".unzip-" + std::to_string(::getpid()) + "-" + std::to_string(serial++))).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        // Only a name that is already taken is worth another try. Other errors return at once,
        // with errno left for the caller's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Owns the pieces of one file write; whatever is still held when it goes is closed, and an uncommitted
// temporary file is removed.
struct PendingWrite {
    zip_file_t* source = nullptr;
    std::FILE* file = nullptr;
    std::string temporary;

    // Runs on each early return of WriteFile, so fields already released there must have been
    // nulled or cleared.
    ~PendingWrite() {
        if (source) zip_fclose(source);
        if (file) std::fclose(file);
        if (!temporary.empty()) ::unlink(temporary.c_str());
    }
};

}  // namespace

ZipExtractor::ZipExtractor(const std::string& archivePath) : ZipExtractor(archivePath, Options{}) {}

ZipExtractor::ZipExtractor(const std::string& archivePath, Options options)
    : path_(archivePath), options_(std::move(options)) {
    // The zip library reads an empty file as an empty archive; no archive is shorter than its end record.
    std::error_code ec;
    // A missing file passes this test and gets its error text from zip_open below.
    if (fs::is_regular_file(archivePath, ec) && fs::file_size(archivePath, ec) == 0 && !ec)
        throw ZipError("cannot open the archive " + archivePath + ": the file is empty");
    int code = 0;
    archive_ = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (!archive_) throw ZipError("cannot open the archive " + archivePath + ": " + OpenErrorText(code));
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0) {
        // The destructor does not run when this constructor throws, so the archive is closed by
        // hand.
        Close();
        throw ZipError("cannot read the entries of the archive " + archivePath);
    }
    count_ = static_cast<std::uint64_t>(count);
}

ZipExtractor::~ZipExtractor() { Close(); }

// Can be called repeatedly; the null handle is also what EntryAt and Extract test for a closed
// archive.
void ZipExtractor::Close() {
    if (!archive_) return;
    zip_discard(archive_);  // read-only: nothing to write back
    archive_ = nullptr;
}

ZipExtractor::Entry ZipExtractor::EntryAt(std::uint64_t index) const {
    if (!archive_) throw ZipError("the archive " + path_ + " is closed");
    if (index >= count_)
        throw ZipError("entry " + std::to_string(index) + " is out of range in the archive " + path_);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) != 0)
        throw ZipError("cannot read entry " + std::to_string(index) + " of the archive " + path_ + ": " +
                       zip_strerror(archive_));
    Entry e;
    e.index = index;
    // libzip flags which fields it filled in; the others keep the values a new Entry starts with.
    if ((st.valid & ZIP_STAT_NAME) && st.name) e.name = st.name;
    if (st.valid & ZIP_STAT_SIZE) e.size = st.size;
    if (st.valid & ZIP_STAT_COMP_SIZE) e.compressedSize = st.comp_size;
    if (st.valid & ZIP_STAT_CRC) e.crc = st.crc;
    // ZIP has no separate folder type here: a trailing slash in the name marks one.
    e.isFolder = !e.name.empty() && e.name.back() == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix the upper 16 bits hold the file mode. A mode of 0120777 masked with
    // 0170000 leaves 0120000, a symbolic link.
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX)
        e.isSymbolicLink = ((attributes >> 16) & kUnixTypeMask) == kUnixSymbolicLink;
    return e;
}

// Returns why a name is refused, or an empty string if no rule matches. An empty name also gives
// an empty string, so Extract has to handle it separately.
std::string ZipExtractor::UnsafeNameReason(std::string_view name) {
    if (name.empty()) return {};
    if (name.find('\\') != std::string_view::npos) return "its name contains a backslash";
    if (name.front() == '/') return "its name is absolute";
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return "its name starts with a drive letter";
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        // Whole segments are compared: "a/../b" is refused, while "a..b/c" passes.
        if (name.substr(start, end - start) == "..") return "its name has a \"..\" segment";
        start = end + 1;
    }
    return {};
}

// Turns the ZipError of an unreadable entry into a counted, logged failure, so a caller looping
// over indexes needs no try block.
ZipExtractor::Outcome ZipExtractor::Extract(std::uint64_t index, const std::string& targetFolder,
                                            std::span<std::uint8_t> buffer) {
    Entry entry;
    try {
        entry = EntryAt(index);
    } catch (const ZipError& e) {
        ++failed_;
        fw::FrameworkLog::Error(std::string("Unzip: ") + e.what());
        return Outcome::Failed;
    }
    return Extract(entry, targetFolder, buffer);
}

// The cheap checks on metadata come first and the disk is touched only after them. Skipped means a
// rule refused the entry; Failed means an operation or a precondition went wrong.
ZipExtractor::Outcome ZipExtractor::Extract(const Entry& entry, const std::string& targetFolder,
                                            std::span<std::uint8_t> buffer) {
    if (!archive_) return Fail(entry, "the archive is closed");
    if (entry.name.empty()) {
        // A nameless entry is counted but not logged, unlike the other skips.
        ++skipped_;
        return Outcome::Skipped;
    }
    if (std::string reason = UnsafeNameReason(entry.name); !reason.empty()) return Skip(entry, reason);
    if (entry.isSymbolicLink) return Skip(entry, "it is a symbolic link");
    if (targetFolder.empty()) return Fail(entry, "no target folder was given");

    // Joining an absolute path would discard targetFolder, so the name check has to come before
    // this line.
    const fs::path target = fs::path(targetFolder) / entry.name;
    std::error_code ec;
    if (entry.isFolder) {
        fs::create_directories(target, ec);
        // An error does not matter if the folder exists anyway.
        if (ec && !fs::is_directory(target)) return Fail(entry, "cannot create the folder: " + ec.message());
        ++written_;
        return Outcome::Written;
    }
    // A size equal to the limit is still accepted.
    if (entry.size > options_.maxEntrySize)
        return Skip(entry, "its size of " + std::to_string(entry.size) + " bytes exceeds the limit of " +
                               std::to_string(options_.maxEntrySize) + " bytes");
    // An archive need not list its folders, or may list them after their files, so the parent is
    // created here.
    const fs::path folder = target.parent_path();
    fs::create_directories(folder, ec);
    if (ec && !fs::is_directory(folder)) return Fail(entry, "cannot create its folder: " + ec.message());
    const std::optional<std::uintmax_t> available = FreeSpace(folder, entry.size);
    // When the free space is unknown the check is passed over, and a full disk shows up as a write
    // error instead.
    if (available && entry.size > *available)
        return Skip(entry, "its size of " + std::to_string(entry.size) + " bytes exceeds the free space of " +
                               std::to_string(*available) + " bytes");

    if (buffer.empty()) {
        // The fallback buffer is allocated on first use and kept for later entries.
        if (buffer_.empty()) buffer_.resize(kDefaultBufferSize);
        buffer = buffer_;
    }
    std::string error;
    if (!WriteFile(entry, target, buffer, error)) return Fail(entry, error);
    // Lowers the estimate without asking the system: 1000 bytes left less an entry of 300 gives
    // 700. The minimum keeps the unsigned value from wrapping. Space freed by a replaced file is
    // not credited.
    if (spaceKnown_) spaceLeft_ -= std::min<std::uintmax_t>(spaceLeft_, entry.size);
    ++written_;
    return Outcome::Written;
}

std::optional<std::uintmax_t> ZipExtractor::FreeSpace(const fs::path& folder, std::uint64_t need) {
    // The estimate (last answer less what was written since) serves a while; a refusal is always based on a
    // fresh answer.
    if (spaceKnown_ && need <= spaceLeft_ && spaceReuses_ < kSpaceReuses) {
        ++spaceReuses_;
        return spaceLeft_;
    }
    std::optional<std::uintmax_t> available;
    std::error_code ec;
    // A caller-supplied function takes the place of the file system query.
    if (options_.freeSpace) {
        available = options_.freeSpace(folder);
    } else if (auto info = fs::space(folder, ec); !ec) {
        available = info.available;
    }
    // An unknown answer is not cached, so the next entry asks again.
    spaceKnown_ = available.has_value();
    spaceLeft_ = available.value_or(0);
    spaceReuses_ = 0;
    return available;
}

// Copies the entry to a temporary file, verifies it, then renames it over the target. On any
// failure PendingWrite cleans up and an earlier target file stays as it was.
bool ZipExtractor::WriteFile(const Entry& entry, const fs::path& target, std::span<std::uint8_t> buffer,
                             std::string& error) {
    PendingWrite w;
    w.source = zip_fopen_index(archive_, entry.index, 0);
    if (!w.source) {
        error = std::string("cannot read it: ") + zip_strerror(archive_);
        return false;
    }
    std::string temporary;
    // The temporary lies in the target's own folder because a rename cannot cross file systems.
    const int fd = CreateTemporary(target.parent_path(), temporary);
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // Handed over only once the file was created, so the cleanup cannot delete a file this call
    // does not own.
    w.temporary = temporary;
    // On success the stream owns the descriptor; on failure it does not, and the descriptor must
    // be closed directly.
    w.file = ::fdopen(fd, "wb");
    if (!w.file) {
        error = std::string("cannot write a temporary file: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }

    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(w.source, buffer.data(), buffer.size());
        if (n < 0) {
            error = std::string("cannot read it: ") + zip_file_strerror(w.source);
            return false;
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // Tested before writing, since the size and space checks relied on the declared size. If
        // 10 bytes are declared and the first block holds 12, nothing of it is written.
        if (total > entry.size) {
            error = "it holds more data than its declared " + std::to_string(entry.size) + " bytes";
            return false;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), w.file) != static_cast<std::size_t>(n)) {
            error = std::string("cannot write it: ") + std::strerror(errno);
            return false;
        }
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    }
    const int closeSource = zip_fclose(w.source);
    // Nulled even if closing failed, so that the destructor does not close it twice.
    w.source = nullptr;
    if (closeSource != 0) {
        error = "cannot read it: " + OpenErrorText(closeSource);
        return false;
    }
    // Closing flushes buffered data, so a full disk may only be noticed here; it must succeed
    // before the rename.
    const int closeFile = std::fclose(w.file);
    w.file = nullptr;
    if (closeFile != 0) {
        error = std::string("cannot write it: ") + std::strerror(errno);
        return false;
    }
    // Only too little data can get this far, as an excess was stopped in the loop.
    if (total != entry.size) {
        error = "it holds " + std::to_string(total) + " bytes instead of its declared " + std::to_string(entry.size);
        return false;
    }
    if (static_cast<std::uint32_t>(crc) != entry.crc) {
        error = "its data does not match its CRC-32";
        return false;
    }
    std::error_code ec;
    // On POSIX the rename replaces an existing file in one step, so a reader sees either the old
    // or the new content.
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "cannot put it in place: " + ec.message();
        return false;
    }
    // The temporary name is gone after the rename, so the destructor must have nothing to remove.
    w.temporary.clear();
    return true;
}

ZipExtractor::Outcome ZipExtractor::Skip(const Entry& entry, const std::string& reason) {
    ++skipped_;
    fw::FrameworkLog::Error("Unzip: skipped \"" + entry.name + "\" of " + path_ + ": " + reason);
    return Outcome::Skipped;
}

ZipExtractor::Outcome ZipExtractor::Fail(const Entry& entry, const std::string& reason) {
    ++failed_;
    fw::FrameworkLog::Error("Unzip: cannot extract \"" + entry.name + "\" of " + path_ + ": " + reason);
    return Outcome::Failed;
}

}  // namespace vornel::game
