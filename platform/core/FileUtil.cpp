/*
 * Reads, writes, lists and deletes files through std::filesystem, C stdio and POSIX calls, and
 * splits and joins path text. Text paths enter through ToPath and leave through FromPath. A write
 * keeps a fixed order: make the folder, fill a temporary file beside the target, flush it, close
 * it, rename it, then flush the folder. The only state kept between calls is the counter for
 * temporary names.
 */
#include "platform/core/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vornel {

namespace fs = std::filesystem;

namespace {

// The char8_t string tells fs::path that the text is UTF-8; a plain char string would be read in
// the platform's native encoding.
fs::path ToPath(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string FromPath(const fs::path& p) {
    std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// A name no other writer in this or another process uses at the same time.
fs::path TemporaryBeside(const fs::path& target) {
    // The process id keeps two processes apart and the counter keeps the threads of one process
    // apart. The first write to "a/b.txt" in process 120 uses "a/.b.txt.tmp.120.0".
    static std::atomic<unsigned long long> counter{0};
    std::string name = "." + FromPath(target.filename()) + ".tmp." + std::to_string(::getpid()) + "." +
                       std::to_string(counter.fetch_add(1));
    // The folder must be the target's own, because a rename cannot replace a file across file
    // systems.
    return target.parent_path() / ToPath(name);
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may accept only part of the data, so the loop goes on from the first unwritten
        // byte. With size 0 nothing is written and the result is true.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here does not undo a finished replace.
void SyncFolder(const fs::path& folder) {
    // A target without a folder part lies in the current folder, which open needs spelled as ".".
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::size_t LastSlash(std::string_view path) { return path.rfind('/'); }

}  // namespace

std::optional<Bytes> FileUtil::ReadAllBytes(const std::string& path) {
    fs::path p = ToPath(path);
    std::error_code ec;
    // Checked before opening because fopen can succeed on a folder and can block on a pipe. An
    // empty file passes and gives empty Bytes, not nullopt.
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return std::nullopt;
    Bytes data;
    std::uint8_t chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the file and on an error. ferror tells them apart and
    // must be asked before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtil::ReadAllText(const std::string& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileUtil::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data, std::string* error) {
    fs::path target = ToPath(path);
    // An empty path, or one ending in "/", names no file to replace.
    if (target.filename().empty()) return Fail(error, "no file name in '" + path + "'");
    fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return Fail(error, "cannot create folder '" + FromPath(folder) + "': " + ec.message());
    }
    fs::path temp = TemporaryBeside(target);
    // O_EXCL makes the open fail if the name already exists, so no other file is overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, ErrnoText("cannot create", FromPath(temp)));
    // The data must be on the device before the rename. Otherwise a crash could leave the target's
    // name on a file with missing content.
    bool ok = WriteFully(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // Built before close, which may change errno.
    std::string reason = ok ? std::string() : ErrnoText("cannot write", FromPath(temp));
    // close can report a write error that was held back until now. An earlier failure keeps its
    // own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = ErrnoText("cannot write", FromPath(temp));
    }
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            reason = "cannot replace '" + path + "': " + ec.message();
        }
    }
    if (!ok) {
        // The reason is already saved as text, so ec can be reused and the result of this cleanup
        // ignored.
        fs::remove(temp, ec);
        return Fail(error, reason);
    }
    SyncFolder(folder);
    return true;
}

bool FileUtil::WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return WriteAllBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error);
}

bool FileUtil::Exists(const std::string& path) {
    // The error_code overloads do not throw; a path that cannot be examined counts as absent.
    // Links are followed, so a link to a missing file gives false.
    std::error_code ec;
    return fs::exists(ToPath(path), ec);
}

bool FileUtil::IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(ToPath(path), ec);
}

bool FileUtil::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(ToPath(path), ec);
}

bool FileUtil::CreateFolders(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::path p = ToPath(path);
    fs::create_directories(p, ec);
    if (fs::is_directory(p)) return true;
    return Fail(error, "cannot create folder '" + path + "': " + (ec ? ec.message() : "a file is in the way"));
}

bool FileUtil::DeleteFile(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::path p = ToPath(path);
    // symlink_status looks at the link itself, so a link to a folder is deleted as a link and not
    // refused as a folder.
    fs::file_status status = fs::symlink_status(p, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) return Fail(error, "'" + path + "' is a folder");
    // remove returns false without an error when the file vanished after the check above, which
    // still counts as deleted.
    if (!fs::remove(p, ec) && ec) return Fail(error, "cannot delete '" + path + "': " + ec.message());
    return true;
}

std::vector<std::string> FileUtil::ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(ToPath(folder), fs::directory_options::skip_permission_denied, ec);
    if (ec) return files;
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        // A separate code keeps a failure on one entry, such as a broken link, from ending the
        // whole walk. That entry is just left out.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(FromPath(it->path()));
    }
    return files;
}

std::string FileUtil::Extension(std::string_view path) {
    // Working on the file name alone keeps dots in folder names out: "a.b/c" has no extension, and
    // "a.b/c.tar.gz" gives ".gz".
    std::string name = FileName(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "";
    return name.substr(dot);
}

std::string FileUtil::FileName(std::string_view path) {
    std::size_t slash = LastSlash(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FileUtil::FolderName(std::string_view path) {
    std::size_t slash = LastSlash(path);
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FileUtil::Join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    // The trimming leaves at least one character in a, so back() is valid. A root "/" keeps its
    // slash and gets no second one: "/" and "x" give "/x", while "a//" and "/b" give "a/b".
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

}  // namespace vornel
