#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw {

// What a resource server holds below the update prefix address, and the one writer and reader of it:
//
//   version.<hash>.list.z     the version list, zlib-compressed; <hash> is the list file's CRC-32
//   <asset name>.<hash>.z     every file of the list, zlib-compressed; <hash> is the file's CRC-32 (its hash code)
//
// <hash> is 8 lower-case hexadecimal digits. Names carry the hash of what they hold, so one folder serves
// every patch, and a cache never hands out an old file under a new name. Compression is a zlib stream
// (RFC 1950). The list's ZipLength and ZipHashCode describe the compressed files; docs/formats.md has the
// layout. The packer writes a patch folder with Write; the resource manager downloads and inflates it.
class PatchLayout {
public:
    static constexpr const char* kCompressedSuffix = ".z";

    // "version.<hash>.list.z".
    static std::string VersionListFileName(std::int32_t versionListHashCode);
    // "<asset name>.<hash>.z".
    static std::string ResourceFileName(const std::string& assetName, std::int32_t hashCode);
    // The prefix, one "/", then the remote name with every byte outside A-Z a-z 0-9 "-._~/" percent-encoded.
    static std::string Uri(const std::string& prefix, const std::string& remoteName);
    // 8 lower-case hexadecimal digits of the 32 bits.
    static std::string HashText(std::int32_t hashCode);

    // A zlib stream of the bytes, best compression.
    static Bytes Compress(std::span<const std::uint8_t> bytes);
    // Inflates a zlib stream that must give exactly expectedLength bytes: more, fewer, a damaged or cut stream
    // and data after its end fail with nullopt and the reason in `error`. Nothing beyond expectedLength is
    // ever allocated.
    static std::optional<Bytes> Inflate(std::span<const std::uint8_t> zip, std::int64_t expectedLength,
                                        std::string* error = nullptr);
    // Streams the compressed file into targetPath, which is replaced atomically only when the inflated bytes
    // have exactly expectedLength and the CRC-32 expectedHashCode; otherwise nothing changes at targetPath.
    static bool InflateFile(const std::string& zipPath, const std::string& targetPath, std::int64_t expectedLength,
                            std::int32_t expectedHashCode, std::string* error = nullptr);

    // The compressed form's length and CRC-32.
    struct Compressed {
        std::int64_t ZipLength = 0;
        std::int32_t ZipHashCode = 0;
    };
    // Writes the compressed form of the bytes to path (atomically); throws std::runtime_error naming the path.
    static Compressed WriteCompressed(std::span<const std::uint8_t> bytes, const std::string& path);

    // What Write produced: the list (with the compressed lengths and hash codes filled in) and the four values
    // the version-check service hands to clients.
    struct Patch {
        VersionList List;
        std::string VersionListFileName;
        std::int32_t VersionListLength = 0;
        std::int32_t VersionListHashCode = 0;
        std::int32_t VersionListZipLength = 0;
        std::int32_t VersionListZipHashCode = 0;
    };
    // Writes the compressed list under its remote name in outFolder and fills in the four values; throws
    // std::runtime_error for a write that fails or a list longer than a 32-bit length.
    static Patch WriteList(const VersionList& list, const std::string& outFolder);
    // Writes a patch folder for the named files below contentRoot: each compressed under its remote name and
    // the compressed version list of them with the given patch number. Throws std::runtime_error naming the
    // file for a missing or unreadable file, an unsafe or duplicate name and a write that fails, and for a
    // list longer than a 32-bit length.
    static Patch Write(const std::string& contentRoot, const std::vector<std::string>& assetNames, std::int32_t patch,
                       const std::string& outFolder);
};

}  // namespace vornel::fw
