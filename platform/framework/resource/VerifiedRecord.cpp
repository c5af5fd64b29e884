/*
 * Keeps a text record made of a header line and one line per file, each line guarded by a CRC-32
 * of its own body. Line produces the text of an entry for both the single append and the whole
 * rewrite, so both write an entry in the same way. Parse goes the other way: it hands each line to
 * ParseLine, and a line that fails a check is counted and dropped without stopping the rest. No
 * state is held between calls; the file on disk carries everything.
 */
#include "platform/framework/resource/VerifiedRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw {

namespace {

constexpr std::string_view kFile = "file ";

bool SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Without a space this returns an empty view and leaves rest alone. Number and Hex both refuse an
// empty field, so a line short of fields fails there.
std::string_view NextField(std::string_view& rest) {
    std::size_t space = rest.find(' ');
    if (space == std::string_view::npos) return {};
    std::string_view f = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    return f;
}

template <class T>
std::optional<T> Number(std::string_view s, bool allowSign) {
    if (s.empty()) return std::nullopt;
    // from_chars accepts a leading minus for signed types, so the sign is ruled out here unless
    // the caller allows it.
    std::string_view digits = allowSign && s.front() == '-' ? s.substr(1) : s;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> Hex(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
}

// The name goes last because it may contain spaces: the reader takes three fields and keeps the
// remainder as the name.
std::string Body(const VerifiedRecord::Entry& e) {
    return std::to_string(e.Length) + " " + PatchLayout::HashText(e.HashCode) + " " + std::to_string(e.WriteTime) +
           " " + e.Name;
}

std::int32_t BodyHash(std::string_view body) {
    return VersionList::HashCode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

std::optional<VerifiedRecord::Entry> ParseLine(std::string_view line) {
    if (line.substr(0, kFile.size()) != kFile) return std::nullopt;
    std::string_view rest = line.substr(kFile.size());
    std::optional<std::int32_t> crc = Hex(NextField(rest));
    // NextField has left rest at the first byte of the body, the same text that Line hashed, so
    // the CRC is compared before the other fields are read.
    if (!crc || BodyHash(rest) != *crc) return std::nullopt;
    VerifiedRecord::Entry e;
    auto length = Number<std::int64_t>(NextField(rest), false);
    auto hash = Hex(NextField(rest));
    // A write time may be negative, since the file clock's epoch can lie later than the file's
    // time.
    auto time = Number<std::int64_t>(NextField(rest), true);
    if (!length || !hash || !time || !VersionList::IsSafeName(rest)) return std::nullopt;
    e.Length = *length;
    e.HashCode = *hash;
    e.WriteTime = *time;
    e.Name = std::string(rest);
    return e;
}

// A write may take only part of the text or be interrupted by a signal, so it repeats until
// nothing is left. On failure errno is still set for the caller's message.
bool WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string VerifiedRecord::Line(const Entry& entry) {
    std::string body = Body(entry);
    return std::string(kFile) + PatchLayout::HashText(BodyHash(body)) + " " + body + "\n";
}

VerifiedRecord::Map VerifiedRecord::Parse(const Bytes& bytes, int* skipped) {
    Map map;
    int bad = 0;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t end = text.find('\n');
    // Without an exact header line nothing after it is read. Empty input counts as 0 skipped
    // lines, other input as 1.
    if (end == std::string_view::npos || text.substr(0, end) != kHeader) {
        if (skipped) *skipped = text.empty() ? 0 : 1;
        return map;
    }
    for (std::size_t at = end + 1; at < text.size();) {
        end = text.find('\n', at);
        if (end == std::string_view::npos) {  // a line cut off by a kill
            ++bad;
            break;
        }
        if (auto e = ParseLine(text.substr(at, end - at))) {
            // The key is its own copy; moving the name out of the entry would leave the stored
            // entry without it.
            std::string name = e->Name;
            map.insert_or_assign(std::move(name), std::move(*e));
        } else {
            ++bad;
        }
        at = end + 1;
    }
    if (skipped) *skipped = bad;
    return map;
}

VerifiedRecord::Map VerifiedRecord::Read(const std::string& path, int* skipped) {
    if (skipped) *skipped = 0;
    auto bytes = FileUtil::ReadAllBytes(path);
    // A file that cannot be read gives an empty map with 0 skipped, just like an empty file.
    if (!bytes) return {};
    return Parse(*bytes, skipped);
}

bool VerifiedRecord::Append(const std::string& path, const Entry& entry, std::string* error) {
    std::string folder = FileUtil::FolderName(path);
    if (!folder.empty() && !FileUtil::CreateFolders(folder, error)) return false;
    // Read access is needed as well as append, because the last byte is read back below.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return SetError(error, "cannot open '" + path + "': " + std::strerror(errno));
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return SetError(error, "cannot read '" + path + "': " + std::strerror(errno));
    }
    if (st.st_size == 0) {
        text = std::string(kHeader) + "\n";
    } else {
        // A line torn by a kill would swallow this one: end it first.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text = "\n";
    }
    text += Line(entry);
    // Success is reported only after the flush; fsync is not tried when the write failed.
    bool ok = WriteFully(fd, text) && ::fsync(fd) == 0;
    // The message is built before close, which may change errno.
    std::string reason = ok ? std::string() : "cannot write '" + path + "': " + std::strerror(errno);
    // close can report a late write error, so it counts as a failure too, but it does not replace
    // an earlier reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = "cannot write '" + path + "': " + std::strerror(errno);
    }
    return ok || SetError(error, reason);
}

Bytes VerifiedRecord::Serialize(const Map& entries) {
    std::string text = std::string(kHeader) + "\n";
    // The map iterates in name order, so equal maps give identical bytes.
    for (const auto& [name, entry] : entries) text += Line(entry);
    return Bytes(text.begin(), text.end());
}

bool VerifiedRecord::Rewrite(const std::string& path, const Map& entries, std::string* error) {
    return FileUtil::WriteAllBytes(path, Serialize(entries), error);
}

std::optional<std::int64_t> VerifiedRecord::WriteTimeOf(const std::string& path) {
    std::error_code ec;
    // The path bytes are taken as UTF-8, and the error_code overload reports a missing file
    // without throwing.
    auto time = std::filesystem::last_write_time(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(time.time_since_epoch().count());
}

}  // namespace vornel::fw
