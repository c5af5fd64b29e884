// The cryptography wrappers against the same work done with raw OpenSSL calls, in the same run.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/hotupdate/version/CryptUtility.h"

namespace {

using vornel::Bytes;
using vornel::game::CryptUtility;

// The raw functions hand OpenSSL only kKey.data() and no length; AES-128 reads 16 bytes from it,
// so the key must never be shorter than that.
const std::string kKey = CryptUtility::kDefaultKey;

Bytes Payload(std::size_t n) {
    Bytes b(n);
    // The cast keeps the value modulo 256, giving 7, 138, 13 for the first three bytes. The
    // content is the same on every run, so wrapper and raw benchmarks work on equal input.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return b;
}

const EVP_CIPHER* RawCipher() {
    // Fetched on the first call and kept for the life of the process, so later calls cost no
    // lookup and callers must not free it.
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    return cipher;
}

// What a caller of OpenSSL writes by hand: a context per message, one update and the final block.
Bytes RawTransform(const Bytes& in, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // ECB takes no IV, hence the null argument after the key.
    EVP_CipherInit_ex2(ctx, RawCipher(), reinterpret_cast<const unsigned char*>(kKey.data()), nullptr, encrypt ? 1 : 0,
                       nullptr);
    // Padding is on by default and adds 1 to 16 bytes when encrypting, so 16 bytes in become 32
    // out; one spare block covers the worst case.
    Bytes out(in.size() + 16);
    int n = 0, last = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    // The final block goes right after the n bytes already written. Decrypting 32 bytes that hold
    // a 16-byte message, the update yields 16 and holds back the last block, which turns out to be
    // all padding, so last is 0.
    EVP_CipherFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

// The same with the cipher named per call, as most examples do: OpenSSL then looks the cipher up in every
// initialisation, which is what the wrapper avoids by fetching it once.
Bytes RawTransformImplicitFetch(const Bytes& in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()), nullptr);
    Bytes out(in.size() + 16);
    int n = 0, last = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

// Call it after the timing loop, when iterations() holds the final count; n is the input size of
// one iteration.
void SetBytes(benchmark::State& state, std::size_t n) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}

void BM_AESEncrypt(benchmark::State& state) {
    const Bytes data = Payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtility::AESEncrypt(data, kKey));
    SetBytes(state, data.size());
}

void BM_RawEncrypt(benchmark::State& state) {
    const Bytes data = Payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RawTransform(data, true));
    SetBytes(state, data.size());
}

void BM_RawEncryptImplicitFetch(benchmark::State& state) {
    const Bytes data = Payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(RawTransformImplicitFetch(data));
    SetBytes(state, data.size());
}

void BM_AESDecrypt(benchmark::State& state) {
    // The input is ciphertext with its padding, so Arg(16) decrypts, and counts, 32 bytes per
    // iteration.
    const Bytes data = RawTransform(Payload(static_cast<std::size_t>(state.range(0))), true);
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtility::AESDecrypt(data, kKey));
    SetBytes(state, data.size());
}

void BM_RawDecrypt(benchmark::State& state) {
    const Bytes data = RawTransform(Payload(static_cast<std::size_t>(state.range(0))), true);
    for (auto _ : state) benchmark::DoNotOptimize(RawTransform(data, false));
    SetBytes(state, data.size());
}

void BM_DecryptLuaScripts(benchmark::State& state) {
    const Bytes script = CryptUtility::EncryptLuaScripts(Payload(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtility::DecryptLuaScripts(script));
    SetBytes(state, script.size());
}

// The raw form of a script decryption: the tag compared by hand, the body decrypted as above.
void BM_RawDecryptScript(benchmark::State& state) {
    const Bytes script = CryptUtility::EncryptLuaScripts(Payload(static_cast<std::size_t>(state.range(0))));
    const std::string tag = CryptUtility::kDefaultHeadName;
    for (auto _ : state) {
        // The size test comes first so that std::equal never reads past the end of a short script.
        bool tagged = script.size() > tag.size() && std::equal(tag.begin(), tag.end(), script.begin());
        // This copy sits inside the timed loop, so its allocation counts towards the raw figure.
        Bytes body(script.begin() + (tagged ? 9 : 0), script.end());
        benchmark::DoNotOptimize(RawTransform(body, false));
    }
    SetBytes(state, script.size());
}

}  // namespace

BENCHMARK(BM_AESEncrypt)->Arg(16)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_RawEncrypt)->Arg(16)->Arg(1024)->Arg(1 << 20);
// The lookup is paid per message, not per byte, so it weighs most at 16 bytes.
BENCHMARK(BM_RawEncryptImplicitFetch)->Arg(16)->Arg(1024);
BENCHMARK(BM_AESDecrypt)->Arg(16)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_RawDecrypt)->Arg(16)->Arg(1024)->Arg(1 << 20);
BENCHMARK(BM_DecryptLuaScripts)->Arg(1 << 20);
BENCHMARK(BM_RawDecryptScript)->Arg(1 << 20);

BENCHMARK_MAIN();
