#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/framework/resource/Crc32.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw::test {
namespace {

std::uint32_t Zlib(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Every length around the folding path's edges (64 bytes, whole 16-byte blocks, the tail), at every alignment
// of a 16-byte load, matches zlib.
TEST(Crc32Test, MatchesZlibForEveryLengthAndAlignment) {
    const auto bytes = RandomBytes(4096 + 64, 7);
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size <= 400; ++size) {
            const std::uint8_t* p = bytes.data() + offset;
            ASSERT_EQ(Crc32::Update(0, {p, size}), Zlib(0, p, size)) << "offset " << offset << " size " << size;
        }
    }
    for (std::size_t size : {1000u, 4095u, 4096u, 4097u})
        EXPECT_EQ(Crc32::Update(0, {bytes.data() + 3, size}), Zlib(0, bytes.data() + 3, size)) << size;
}

// Continuing a CRC over pieces gives the CRC of the whole, whatever the split; zlib's running values continue it.
TEST(Crc32Test, PiecesContinueTheWhole) {
    const auto bytes = RandomBytes(3000, 11);
    const std::uint32_t whole = Zlib(0, bytes.data(), bytes.size());
    for (std::size_t split : {0u, 1u, 15u, 63u, 64u, 65u, 1024u, 2999u, 3000u}) {
        std::uint32_t crc = Crc32::Update(0, {bytes.data(), split});
        EXPECT_EQ(Crc32::Update(crc, {bytes.data() + split, bytes.size() - split}), whole) << split;
        EXPECT_EQ(Crc32::Update(Zlib(0, bytes.data(), split), {bytes.data() + split, bytes.size() - split}), whole)
            << split;
    }
}

// Patterns a table or folding mistake shows in: zeros, ones, a single set bit; the check value of "123456789".
TEST(Crc32Test, KnownValuesAndPatterns) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32::Update(0, {reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
    for (std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
        std::vector<std::uint8_t> bytes(1027, fill);
        EXPECT_EQ(Crc32::Update(0, bytes), Zlib(0, bytes.data(), bytes.size())) << int{fill};
    }
    std::vector<std::uint8_t> bit(256, 0);
    bit[200] = 0x80;
    EXPECT_EQ(Crc32::Update(0, bit), Zlib(0, bit.data(), bit.size()));
    EXPECT_EQ(VersionList::HashCode(bit), static_cast<std::int32_t>(Zlib(0, bit.data(), bit.size())));
}

}  // namespace
}  // namespace vornel::fw::test
