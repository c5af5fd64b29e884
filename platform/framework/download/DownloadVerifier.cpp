/*
 * Computes a file's CRC-32 and MD5 in one pass and compares them with expected values. Verify
 * decides which hashes are needed, has Hash read the file piece by piece, and turns a failure or
 * mismatch into a sentence for the user. The file and the digest context are held by owning
 * pointers, so the early returns release them too.
 */
#include "platform/framework/download/DownloadVerifier.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vornel::fw {

namespace {

// Also the distance between two looks at the interrupt flag, so a larger piece means a slower
// reaction to it.
constexpr std::size_t kChunk = 1 << 20;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Ignores case, because Hash writes lower-case digits while the expected MD5 may be written in
// capitals.
bool SameHex(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool DownloadVerifier::Hash(const std::string& path, bool crc, bool md5, std::int32_t* hashCode, std::string* md5Hex,
                            std::string* error, const std::atomic<bool>* interrupt) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (error) *error = "cannot be read ('" + path + "': " + std::strerror(errno) + ")";
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx;
    if (md5) {
        ctx.reset(EVP_MD_CTX_new());
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
            if (error) *error = "cannot be hashed: MD5 is not available";
            return false;
        }
    }
    // With a null buffer zlib returns the starting value of the checksum, which is also the result
    // for an empty file.
    uLong sum = crc32_z(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(kChunk);
    for (;;) {
        if (interrupt && interrupt->load()) {
            if (error) *error = "was not hashed: interrupted";
            return false;
        }
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0) {
            if (crc) sum = crc32_z(sum, buffer.data(), n);
            if (md5 && EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) {
                if (error) *error = "cannot be hashed: MD5 failed";
                return false;
            }
        }
        // A short read means the end or an error, which ferror tells apart below. A file of
        // exactly 2 MiB takes a third read that returns 0 bytes.
        if (n < buffer.size()) break;
    }
    if (std::ferror(file.get())) {
        if (error) *error = "cannot be read ('" + path + "': " + std::strerror(errno) + ")";
        return false;
    }
    // The bits are kept and only the sign changes: 0xFFFFFFFF becomes -1, so expected values must
    // be given in signed form too.
    if (crc && hashCode) *hashCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
    if (md5 && md5Hex) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
            if (error) *error = "cannot be hashed: MD5 failed";
            return false;
        }
        static const char kHex[] = "0123456789abcdef";
        md5Hex->clear();
        for (unsigned int i = 0; i < length; ++i) {
            // The high half of the byte comes first: 0x3A is written as "3a".
            md5Hex->push_back(kHex[digest[i] >> 4]);
            md5Hex->push_back(kHex[digest[i] & 0xF]);
        }
    }
    return true;
}

std::string DownloadVerifier::Verify(const std::string& path, const DownloadCheck& check,
                                     const std::atomic<bool>* interrupt) {
    bool md5 = !check.MD5.empty();
    // With nothing to compare, the file is not even opened, so a missing file passes here.
    if (!check.CheckHashCode && !md5) return {};
    std::int32_t hashCode = 0;
    std::string md5Hex;
    std::string error;
    if (!Hash(path, check.CheckHashCode, md5, &hashCode, &md5Hex, &error, interrupt))
        return "Downloaded file " + error + ".";
    if (check.CheckHashCode && hashCode != check.HashCode)
        return "Downloaded file fails its check: CRC-32 is " + std::to_string(hashCode) + ", expected " +
               std::to_string(check.HashCode) + ".";
    if (md5 && !SameHex(md5Hex, check.MD5))
        return "Downloaded file fails its check: MD5 is " + md5Hex + ", expected " + check.MD5 + ".";
    return {};
}

}  // namespace vornel::fw
