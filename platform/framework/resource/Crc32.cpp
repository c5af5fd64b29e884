#include "platform/framework/resource/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vornel::fw {

namespace {

std::uint32_t Table(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

#if defined(__x86_64__)

// The folding constants, worked out from the polynomial. In the bit-reflected domain a 128-bit lane moved
// forward by d bits is multiplied by x^(d+32) mod P and x^(d-32) mod P (one per 64-bit half), each reflected
// to 32 bits and shifted left by one.
constexpr std::uint64_t kPolynomial = 0x104C11DB7;

constexpr std::uint64_t Reflect(std::uint64_t value, int bits) {
    std::uint64_t out = 0;
    for (int i = 0; i < bits; ++i)
        if (value & (std::uint64_t{1} << i)) out |= std::uint64_t{1} << (bits - 1 - i);
    return out;
}

constexpr std::uint64_t PowerMod(int n) {
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (std::uint64_t{1} << 32)) r ^= kPolynomial;
    }
    return r;
}

constexpr std::uint64_t FoldConstant(int n) { return Reflect(PowerMod(n), 32) << 1; }

// floor(x^64 / P), for the final Barrett reduction: long division, `rest` holding the 33 dividend bits above
// the quotient bit being found.
constexpr std::uint64_t BarrettQuotient() {
    std::uint64_t rest = std::uint64_t{1} << 32;
    std::uint64_t quotient = 0;
    for (int i = 32; i >= 0; --i) {
        if (rest & (std::uint64_t{1} << 32)) {
            rest ^= kPolynomial;
            quotient |= std::uint64_t{1} << i;
        }
        rest <<= 1;
    }
    return quotient;
}

constexpr std::uint64_t kFold4Low = FoldConstant(4 * 128 + 32);
constexpr std::uint64_t kFold4High = FoldConstant(4 * 128 - 32);
constexpr std::uint64_t kFold1Low = FoldConstant(128 + 32);
constexpr std::uint64_t kFold1High = FoldConstant(128 - 32);
constexpr std::uint64_t kFold64 = FoldConstant(64);
constexpr std::uint64_t kReflectedPolynomial = Reflect(kPolynomial, 33);
constexpr std::uint64_t kBarrett = Reflect(BarrettQuotient(), 33);
static_assert(kFold4Low == 0x154442BD4 && kFold1High == 0x0CCAA009E && kBarrett == 0x1F7011641);

__attribute__((target("pclmul,sse4.1"))) inline __m128i Pair(std::uint64_t high, std::uint64_t low) {
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane moved forward by the distance `k` stands for, added to the data found there.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x00), _mm_clmulepi64_si128(lane, k, 0x11)),
                         next);
}

// The running (not inverted) CRC over `size` bytes: at least 64, a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t Folded(std::uint32_t crc, const std::uint8_t* p,
                                                              std::size_t size) {
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = Load(p + 16);
    __m128i x2 = Load(p + 32);
    __m128i x3 = Load(p + 48);
    p += 64;
    size -= 64;
    const __m128i k4 = Pair(kFold4High, kFold4Low);
    for (; size >= 64; p += 64, size -= 64) {
        x0 = Fold(x0, k4, Load(p));
        x1 = Fold(x1, k4, Load(p + 16));
        x2 = Fold(x2, k4, Load(p + 32));
        x3 = Fold(x3, k4, Load(p + 48));
    }
    const __m128i k1 = Pair(kFold1High, kFold1Low);
    x0 = Fold(x0, k1, x1);
    x0 = Fold(x0, k1, x2);
    x0 = Fold(x0, k1, x3);
    for (; size >= 16; p += 16, size -= 16) x0 = Fold(x0, k1, Load(p));
    // 128 bits to 64: the low half moved past the high one.
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k1, 0x10));
    // 64 bits to 32.
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), Pair(0, kFold64), 0x00));
    // Barrett reduction to the remainder.
    const __m128i barrett = Pair(kBarrett, kReflectedPolynomial);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

bool Supported() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

#endif

}  // namespace

bool Crc32::Accelerated() {
#if defined(__x86_64__)
    return Supported();
#else
    return false;
#endif
}

std::uint32_t Crc32::Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t size = bytes.size();
#if defined(__x86_64__)
    if (size >= 64 && Supported()) {
        const std::size_t folded = size & ~std::size_t{15};
        crc = ~Folded(~crc, p, folded);
        p += folded;
        size -= folded;
    }
#endif
    return size == 0 ? crc : Table(crc, p, size);
}

}  // namespace vornel::fw
