/*
 * Computes a file's MD5 on a worker thread and hands the result over through an atomic flag. The
 * worker writes the hash and error first and sets done_ last; the accessors look at done_ before
 * touching either string, so no mutex is needed. A second flag, stop_, travels the other way and
 * is checked before each block is read.
 */
#include "src/hotupdate/install/FileHashTask.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <openssl/evp.h>

namespace vornel::game {
namespace {

constexpr std::size_t kReadSize = 256 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const std::string FileHashTask::kNone;

// The thread starts in the body, when every member is already initialized.
FileHashTask::FileHashTask(std::string path) : path_(std::move(path)) {
    worker_ = std::thread([this] {
        // An exception leaving a thread function would end the process, so it becomes an error
        // text instead.
        try {
            std::string error;
            std::string hash = Md5OfFile(path_, &error, &stop_);
            hash_ = std::move(hash);
            error_ = std::move(error);
        } catch (const std::exception& e) {
            hash_.clear();
            error_ = std::string("cannot hash ") + path_ + ": " + e.what();
        }
        // The release store pairs with the acquire load in IsDone(), which makes both strings
        // visible to the reader.
        done_.store(true, std::memory_order_release);
    });
}

// The join must finish before the members go, because the worker uses them through this.
FileHashTask::~FileHashTask() {
    stop_.store(true, std::memory_order_relaxed);
    Wait();
}

void FileHashTask::Wait() {
    if (worker_.joinable()) worker_.join();
}

const std::string& FileHashTask::Hash() const { return Succeeded() ? hash_ : kNone; }

const std::string& FileHashTask::Error() const { return IsDone() ? error_ : kNone; }

std::string FileHashTask::Md5OfFile(const std::string& path, std::string* error, const std::atomic<bool>* stop) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return std::string();
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail("cannot open " + path + ": " + std::strerror(errno));
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return fail("MD5 is not available");
    std::vector<unsigned char> buffer(kReadSize);
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return fail("hashing " + path + " was stopped");
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) return fail("MD5 failed on " + path);
        // A short read means either the end of the file or an error, and only ferror tells them
        // apart.
        if (n < buffer.size()) {
            if (std::ferror(file.get())) return fail("cannot read " + path + ": " + std::strerror(errno));
            break;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return fail("MD5 failed on " + path);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xAF becomes "af".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    if (error) error->clear();
    return hex;
}

bool FileHashTask::SameHash(std::string_view a, std::string_view b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace vornel::game
