/*
 * Writes bytes to a temporary file in the target's folder and renames it over the target once they
 * are flushed. The calls go Open, Write as often as needed, then Commit; a negative fd_ means not
 * open, and Write and Commit then fail. Failures return false with a message in error_, and the
 * destructor removes a temporary that was not committed.
 */
#include "platform/framework/resource/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vornel::fw {

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string FromPath(const fs::path& p) {
    std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

// Reads errno, so it must be called before another system call can overwrite it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove(ToPath(temporary_), ec);
    }
}

bool AtomicFileWriter::Open() {
    static std::atomic<unsigned long long> counter{0};
    fs::path target = ToPath(target_);
    if (target.filename().empty()) {
        error_ = "no file name in '" + target_ + "'";
        return false;
    }
    std::error_code ec;
    if (!target.parent_path().empty()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error_ = "cannot create folder '" + FromPath(target.parent_path()) + "': " + ec.message();
            return false;
        }
    }
    // For "save/a.dat" in process 42 the first temporary is "save/.a.dat.tmp.42.0". The shared
    // counter tells writers in one process apart, and the common folder lets the rename replace
    // the target without a copy.
    fs::path temp =
        target.parent_path() / ToPath("." + FromPath(target.filename()) + ".tmp." + std::to_string(::getpid()) + "." +
                                      std::to_string(counter.fetch_add(1)));
    temporary_ = FromPath(temp);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = ErrnoText("cannot create", temporary_);
        // Cleared so that the destructor does not delete a file this writer did not create, which
        // O_EXCL may have run into.
        temporary_.clear();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) {
        if (error_.empty()) error_ = "cannot write '" + target_ + "': not open";
        return false;
    }
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            // A signal came before a byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            error_ = ErrnoText("cannot write", temporary_);
            return false;
        }
        // A write may be partial: if 60 of 100 bytes are taken, the loop goes on with the other
        // 40.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) {
        if (error_.empty()) error_ = "cannot write '" + target_ + "': not open";
        return false;
    }
    // Flushed before the rename; otherwise a crash could leave the target's name on data that
    // never reached the device.
    bool ok = ::fsync(fd_) == 0;
    if (!ok) error_ = ErrnoText("cannot write", temporary_);
    // Closed even when the flush failed, but the earlier error message is the one kept.
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error_ = ErrnoText("cannot write", temporary_);
    }
    // Given up even if close failed, so the destructor cannot close a descriptor number that has
    // since been reused.
    fd_ = -1;
    if (!ok) return false;
    std::error_code ec;
    fs::path target = ToPath(target_);
    fs::rename(ToPath(temporary_), target, ec);
    if (ec) {
        error_ = "cannot replace '" + target_ + "': " + ec.message();
        return false;
    }
    committed_ = true;
    // Makes the rename itself durable; a failure here does not undo the finished replace.
    fs::path folder = target.parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vornel::fw
