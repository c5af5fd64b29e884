#pragma once

#include <cstdint>
#include <span>

namespace vornel::fw {

// CRC-32 as zlib computes it (polynomial 0x04C11DB7, reflected, inverted before and after), so the results
// equal crc32_z's. On x86 processors with carry-less multiplication, blocks of 64 bytes are folded four 128-bit
// lanes at a time, several times faster than the table method, which serves everything else.
class Crc32 {
public:
    // Continues `crc` (0 to start) over `bytes`: Update(Update(0, a), b) == Update(0, a + b).
    static std::uint32_t Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);
    // Whether the folding path is used on this processor.
    static bool Accelerated();
};

}  // namespace vornel::fw
