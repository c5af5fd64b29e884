#pragma once

#include <cstdint>
#include <string>

namespace vornel::fw {

// What a finished download must be before it is moved into place: its length, its CRC-32 (zlib's,
// as the signed 32-bit number the version list stores) and its MD5 (hexadecimal text, either letter
// case). Each part is checked only when given: Length when not negative, HashCode when CheckHashCode
// is set, MD5 when not empty.
struct DownloadCheck {
    using IsValueType = void;

    DownloadCheck() = default;
    explicit DownloadCheck(std::int64_t length) : Length(length) {}
    DownloadCheck(std::int64_t length, std::int32_t hashCode) : Length(length), HashCode(hashCode), CheckHashCode(true) {}

    std::int64_t Length = -1;
    std::int32_t HashCode = 0;
    bool CheckHashCode = false;
    std::string MD5;

    bool IsEmpty() const { return Length < 0 && !CheckHashCode && MD5.empty(); }
    friend bool operator==(const DownloadCheck&, const DownloadCheck&) = default;
};

}  // namespace vornel::fw
