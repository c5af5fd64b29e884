/*
 * Computes the name hash one byte at a time from a table of 256 remainders, built on the first
 * call.
 */
#include "platform/engine/animation/AnimatorHash.h"

#include <array>

namespace vornel {

std::int32_t AnimatorNameHash(const std::string& name) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    // The cast can give negative numbers: "123456789" has CRC 0xCBF43926, which is returned as
    // -873187034.
    return static_cast<std::int32_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace vornel
