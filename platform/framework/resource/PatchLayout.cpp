/*
 * Builds compressed patch folders and turns compressed data back into checked bytes. Write hashes
 * and compresses each asset, gathers the entries in a VersionList and passes it to WriteList,
 * which stores the list after the files it names. Inflate and InflateFile both push input through
 * an Inflater with Feed and must then call Finish, because Feed also returns true for a stream
 * that is merely incomplete so far. Hash codes in file names belong to the uncompressed bytes,
 * while the Zip values describe the compressed ones.
 */
#include "platform/framework/resource/PatchLayout.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

#include <zlib.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/AtomicFileWriter.h"

namespace vornel::fw {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// A zlib stream inflated piece by piece, refusing output beyond the expected length; the CRC-32 of the
// output is kept as it goes.
class Inflater {
public:
    explicit Inflater(std::int64_t expectedLength) : expected_(expectedLength) {
        initialised_ = inflateInit(&z_) == Z_OK;
        ok_ = initialised_;
        if (!ok_) error_ = "cannot start zlib";
    }
    ~Inflater() {
        if (initialised_) inflateEnd(&z_);
    }
    // Not copyable: two copies would share one zlib state and both destructors would end it.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Feeds compressed bytes; `sink` receives inflated pieces and returns false to stop.
    bool Feed(std::span<const std::uint8_t> in, const std::function<bool(std::span<const std::uint8_t>)>& sink) {
        if (!ok_) return false;
        // Trailing bytes can arrive in a later call than the stream's end; those behind the end in
        // the same piece are caught after Z_STREAM_END below.
        if (ended_) {
            if (!in.empty()) return Fail("unexpected data after the compressed stream");
            return true;
        }
        z_.next_in = const_cast<Bytef*>(in.data());
        z_.avail_in = static_cast<uInt>(in.size());
        std::uint8_t out[kChunk];
        // Goes on after the input is used up while the output buffer comes back full, since zlib
        // may still hold output. A small piece that inflates to 200000 bytes takes four rounds:
        // three of 65536 bytes and one of 3392.
        while (z_.avail_in > 0 || !ended_) {
            z_.next_out = out;
            z_.avail_out = sizeof out;
            int rc = inflate(&z_, Z_NO_FLUSH);
            std::size_t produced = sizeof out - z_.avail_out;
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
                return Fail(std::string("the compressed data is damaged (zlib: ") + (z_.msg ? z_.msg : zError(rc)) +
                            ")");
            if (produced > 0) {
                total_ += static_cast<std::int64_t>(produced);
                // Tested before the sink is called, so the sink never sees a piece that passes the
                // limit. With 10 bytes expected, a first piece of 12 is refused whole.
                if (total_ > expected_)
                    return Fail("the compressed data inflates to more than the expected " + std::to_string(expected_) +
                                " bytes");
                crc_ = crc32_z(crc_, out, produced);
                // The empty message leaves error_ untouched; a sink that stops has to keep its own
                // reason, as writeError in InflateFile does.
                if (!sink({out, produced})) return Fail(std::string());
            }
            if (rc == Z_STREAM_END) {
                ended_ = true;
                if (z_.avail_in > 0) return Fail("unexpected data after the compressed stream");
                break;
            }
            // Z_BUF_ERROR means only that no progress was possible, so it is not treated as
            // damage. Whether the stream was really cut short is decided in Finish.
            if (rc == Z_BUF_ERROR || (z_.avail_in == 0 && z_.avail_out > 0)) break;  // needs more input
        }
        return true;
    }

    // True when the stream ended and gave exactly the expected length.
    bool Finish() {
        if (!ok_) return false;
        if (!ended_) return Fail("the compressed data ends early (it is truncated)");
        if (total_ != expected_)
            return Fail("the compressed data inflates to " + std::to_string(total_) + " bytes, expected " +
                        std::to_string(expected_));
        return true;
    }

    // uLong can be wider than 32 bits, so the value is narrowed to 32 bits first and then
    // reinterpreted as signed.
    std::int32_t HashCode() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc_)); }
    const std::string& Error() const { return error_; }

private:
    // Keeps the first reason and makes the failure permanent: later calls of Feed and Finish
    // return false at once. Returning false lets callers fail in a single statement.
    bool Fail(std::string message) {
        if (ok_ && !message.empty()) error_ = std::move(message);
        ok_ = false;
        return false;
    }

    // Zeroed because inflateInit reads the allocator fields; null ones select zlib's own
    // allocator.
    z_stream z_{};
    std::int64_t expected_ = 0;
    std::int64_t total_ = 0;
    uLong crc_ = crc32_z(0L, Z_NULL, 0);
    // Separate from ok_, which turns false on damaged data too: the destructor must still release
    // zlib's state then.
    bool initialised_ = false;
    bool ok_ = false;
    bool ended_ = false;
    std::string error_;
};

bool SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

// Works from the last digit to the first, four bits at a time, leaving leading zeros in place: 26
// gives "0000001a" and -1 gives "ffffffff".
std::string PatchLayout::HashText(std::int32_t hashCode) {
    static constexpr char digits[] = "0123456789abcdef";
    auto u = static_cast<std::uint32_t>(hashCode);
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, u >>= 4) s[static_cast<std::size_t>(i)] = digits[u & 0xF];
    return s;
}

std::string PatchLayout::VersionListFileName(std::int32_t versionListHashCode) {
    return "version." + HashText(versionListHashCode) + ".list" + kCompressedSuffix;
}

std::string PatchLayout::ResourceFileName(const std::string& assetName, std::int32_t hashCode) {
    return assetName + "." + HashText(hashCode) + kCompressedSuffix;
}

std::string PatchLayout::Uri(const std::string& prefix, const std::string& remoteName) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string uri = prefix;
    if (!uri.empty() && uri.back() != '/') uri += '/';
    // The bytes are read as unsigned so that those from 0x80 up give digit indexes from 8 to 15
    // instead of negative ones. With the prefix "p", the name "a b.z" becomes "p/a%20b.z".
    for (unsigned char c : remoteName) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 0xF];
        }
    }
    return uri;
}

Bytes PatchLayout::Compress(std::span<const std::uint8_t> bytes) {
    uLong bound = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(bound);
    // In and out: the room available before the call, the bytes written after it. The buffer
    // starts at zlib's worst-case size and is cut to the real length below.
    uLongf length = bound;
    int rc = compress2(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) throw std::runtime_error(std::string("zlib cannot compress: ") + zError(rc));
    out.resize(length);
    return out;
}

std::optional<Bytes> PatchLayout::Inflate(std::span<const std::uint8_t> zip, std::int64_t expectedLength,
                                          std::string* error) {
    if (expectedLength < 0) {
        SetError(error, "negative expected length " + std::to_string(expectedLength));
        return std::nullopt;
    }
    Inflater inflater(expectedLength);
    // Not reserved from expectedLength, so a wrong, huge value costs no memory; the buffer grows
    // with what really comes out.
    Bytes out;
    bool ok = inflater.Feed(zip, [&](std::span<const std::uint8_t> piece) {
        out.insert(out.end(), piece.begin(), piece.end());
        return true;
    });
    // Empty input fails here even when expectedLength is 0, since a zlib stream of nothing still
    // has a header and an end.
    if (!ok || !inflater.Finish()) {
        SetError(error, inflater.Error());
        return std::nullopt;
    }
    return out;
}

bool PatchLayout::InflateFile(const std::string& zipPath, const std::string& targetPath, std::int64_t expectedLength,
                              std::int32_t expectedHashCode, std::string* error) {
    if (expectedLength < 0) return SetError(error, "negative expected length " + std::to_string(expectedLength));
    std::FILE* in = std::fopen(zipPath.c_str(), "rb");
    if (!in) return SetError(error, "cannot open '" + zipPath + "'");
    AtomicFileWriter writer(targetPath);
    if (!writer.Open()) {
        std::fclose(in);
        return SetError(error, writer.Error());
    }
    Inflater inflater(expectedLength);
    std::string writeError;
    auto sink = [&](std::span<const std::uint8_t> piece) {
        if (writer.Write(piece)) return true;
        writeError = writer.Error();
        return false;
    };
    std::uint8_t chunk[kChunk];
    bool ok = true;
    std::size_t n;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) ok = inflater.Feed({chunk, n}, sink);
    bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    // The order decides which reason is reported. A failed write leaves the inflater without a
    // message, and a failed read would otherwise look like a truncated stream.
    if (!writeError.empty()) return SetError(error, writeError);
    if (readFailed) return SetError(error, "cannot read '" + zipPath + "'");
    if (!ok || !inflater.Finish()) return SetError(error, inflater.Error());
    if (inflater.HashCode() != expectedHashCode)
        return SetError(error, "the inflated data's hash code " + HashText(inflater.HashCode()) +
                                   " differs from the expected " + HashText(expectedHashCode));
    // The only place where the target is replaced; each return above leaves the writer
    // uncommitted.
    if (!writer.Commit()) return SetError(error, writer.Error());
    return true;
}

PatchLayout::Compressed PatchLayout::WriteCompressed(std::span<const std::uint8_t> bytes, const std::string& path) {
    Bytes zip = Compress(bytes);
    std::string error;
    if (!FileUtil::WriteAllBytes(path, zip, &error)) throw std::runtime_error(error);
    // Both values describe the compressed bytes, not the input.
    return {static_cast<std::int64_t>(zip.size()), VersionList::HashCode(zip)};
}

PatchLayout::Patch PatchLayout::Write(const std::string& contentRoot, const std::vector<std::string>& assetNames,
                                      std::int32_t patch, const std::string& outFolder) {
    Patch result;
    result.List.SetPatch(patch);
    for (const std::string& name : assetNames) {
        if (!VersionList::IsSafeName(name)) throw std::runtime_error("patch: unsafe asset name \"" + name + "\"");
        // Found through the list built so far, so the second occurrence throws. Files already
        // written for earlier names stay in outFolder.
        if (result.List.Find(name)) throw std::runtime_error("patch: duplicate asset name \"" + name + "\"");
        std::string source = FileUtil::Join(contentRoot, name);
        auto bytes = FileUtil::ReadAllBytes(source);
        if (!bytes) throw std::runtime_error("patch: cannot read '" + source + "'");
        VersionList::Entry entry;
        entry.Name = name;
        entry.Length = static_cast<std::int64_t>(bytes->size());
        // Needed before the compressed file is written, because the hash is part of that file's
        // name.
        entry.HashCode = VersionList::HashCode(*bytes);
        Compressed zip = WriteCompressed(*bytes, FileUtil::Join(outFolder, ResourceFileName(name, entry.HashCode)));
        entry.ZipLength = zip.ZipLength;
        entry.ZipHashCode = zip.ZipHashCode;
        result.List.Add(std::move(entry));
    }
    return WriteList(result.List, outFolder);
}

PatchLayout::Patch PatchLayout::WriteList(const VersionList& list, const std::string& outFolder) {
    Patch result;
    result.List = list;
    Bytes bytes = list.Serialize();
    // The length is stored in a signed 32-bit field, so the cast below relies on this limit.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("patch: the version list is longer than 2147483647 bytes");
    Bytes zip = Compress(bytes);
    result.VersionListLength = static_cast<std::int32_t>(bytes.size());
    result.VersionListHashCode = VersionList::HashCode(bytes);
    result.VersionListZipLength = static_cast<std::int32_t>(zip.size());
    result.VersionListZipHashCode = VersionList::HashCode(zip);
    // Named after the uncompressed list's hash, so the name does not depend on how zlib packs it.
    result.VersionListFileName = VersionListFileName(result.VersionListHashCode);
    std::string error;
    if (!FileUtil::WriteAllBytes(FileUtil::Join(outFolder, result.VersionListFileName), zip, &error))
        throw std::runtime_error(error);
    return result;
}

}  // namespace vornel::fw
