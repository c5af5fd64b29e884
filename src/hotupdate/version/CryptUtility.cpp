/*
 * Runs AES, MD5 and Base64 through OpenSSL's EVP layer and wraps Lua scripts in a tagged,
 * encrypted form. Both directions of AES go through Transform, which picks the cipher from the
 * key's length and reports failures as CryptError. The script calls first ask StartsWithTag
 * whether the bytes already carry LuaHeadName. That tag and ABPassWord are shared static strings
 * read at call time, so a script must be decrypted under the same two values it was encrypted
 * with.
 */
#include "src/hotupdate/version/CryptUtility.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vornel::game {

std::string CryptUtility::NetMsgPassWord = CryptUtility::kDefaultKey;
std::string CryptUtility::ABPassWord = CryptUtility::kDefaultKey;
std::string CryptUtility::LuaHeadName = CryptUtility::kDefaultHeadName;

namespace {

struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The ciphers are fetched once: an implicit fetch on every initialisation costs more than a small message.
const EVP_CIPHER* CipherForKey(std::size_t keyLength) {
    // Function-local statics are initialised once even when threads race here. A failed fetch
    // leaves a null pointer, which Transform checks for.
    static const std::unique_ptr<EVP_CIPHER, CipherFree> aes128(EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr));
    static const std::unique_ptr<EVP_CIPHER, CipherFree> aes192(EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr));
    static const std::unique_ptr<EVP_CIPHER, CipherFree> aes256(EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr));
    // The length is in bytes, so a key with non-ASCII characters counts as longer than its
    // character count.
    switch (keyLength) {
        case 16: return aes128.get();
        case 24: return aes192.get();
        case 32: return aes256.get();
        default: throw CryptError("Specified key is not a valid size for this algorithm.");
    }
}

const unsigned char* Data(const Bytes& b) { return reinterpret_cast<const unsigned char*>(b.data()); }
const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The transformed bytes after `front` bytes left for the caller (a frame's length field, say).
Bytes Transform(const unsigned char* input, std::size_t length, const std::string& password, bool encrypt,
                std::size_t front = 0) {
    const EVP_CIPHER* cipher = CipherForKey(password.size());
    if (!cipher) throw CryptError("AES is not available");
    // EVP takes and returns int lengths; the margin of 32 keeps the input plus its padding within
    // that range.
    if (length > static_cast<std::size_t>(INT32_MAX) - 32) throw CryptError("The input is too large.");
    // An empty body passes this check, since 0 % 16 is 0, and fails in EVP_CipherFinal_ex for want
    // of a padding block.
    if (!encrypt && length % 16 != 0) throw CryptError("The input data is not a complete block.");
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, Data(password), nullptr, encrypt ? 1 : 0, nullptr) != 1)
        throw CryptError("AES initialisation failed");
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: with front 4 and length 20 the
    // buffer holds 40, the ciphertext takes 32 and the result is cut to 36.
    Bytes out(front + length + 16);
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + front;
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written, input, static_cast<int>(length)) != 1)
        throw CryptError("AES transform failed");
    int last = 0;
    // Encrypting writes the padded last block here; decrypting checks and strips the padding, so a
    // wrong key usually shows only at this point.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        throw CryptError("Padding is invalid and cannot be removed.");
    out.resize(front + static_cast<std::size_t>(written + last));
    return out;
}

bool StartsWithTag(const Bytes& bytes) {
    const std::string& tag = CryptUtility::LuaHeadName;
    // The tag alone has no body to decrypt, so the array must be longer: at least 10 bytes with
    // the default nine-character tag.
    if (bytes.size() <= tag.size()) return false;
    return std::equal(tag.begin(), tag.end(), bytes.begin(),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

}  // namespace

// The parameter is Data_ because the name Data would hide the helper called in the body.
Bytes CryptUtility::AESEncrypt(const std::string& Data_, const std::string& password) {
    return Transform(Data(Data_), Data_.size(), password, true);
}

Bytes CryptUtility::AESEncrypt(const Bytes& toEncryptArray, const std::string& password) {
    return Transform(Data(toEncryptArray), toEncryptArray.size(), password, true);
}

Bytes CryptUtility::AESEncryptAfter(std::size_t front, const std::string& Data_, const std::string& password) {
    return Transform(Data(Data_), Data_.size(), password, true, front);
}

Bytes CryptUtility::AESDecrypt(const Bytes& toEncryptArray, const std::string& password) {
    return Transform(Data(toEncryptArray), toEncryptArray.size(), password, false);
}

std::string CryptUtility::EnMD5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw CryptError("MD5 failed");
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first: byte 0x3F gives "3F".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

Bytes CryptUtility::EncryptLuaScripts(const Bytes& bytes) {
    // Without this a tagged script would be encrypted twice, and one DecryptLuaScripts call would
    // give back the inner tagged form instead of the source.
    if (StartsWithTag(bytes)) return bytes;
    Bytes body = AESEncrypt(bytes, ABPassWord);
    Bytes out(LuaHeadName.begin(), LuaHeadName.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes CryptUtility::DecryptLuaScripts(const Bytes& bytes) {
    if (!StartsWithTag(bytes)) return bytes;
    const std::size_t skip = LuaHeadName.size();
    return Transform(Data(bytes) + skip, bytes.size() - skip, ABPassWord, false);
}

std::string CryptUtility::ToBase64(const Bytes& bytes) {
    // Four characters for each started group of three bytes: 10 bytes give 16. EVP_EncodeBlock
    // also writes a NUL after them, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Data(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes CryptUtility::FromBase64(const std::string& text) {
    struct EncodeFree {
        void operator()(EVP_ENCODE_CTX* c) const { EVP_ENCODE_CTX_free(c); }
    };
    std::unique_ptr<EVP_ENCODE_CTX, EncodeFree> ctx(EVP_ENCODE_CTX_new());
    if (!ctx) throw CryptError("Base64 decoder unavailable");
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw CryptError("The input is too large.");
    // Whitespace is left out of the count because the decoder skips it, so line-wrapped text is
    // still measured in whole groups of four.
    std::size_t significant = 0;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') ++significant;
    if (significant % 4 != 0) throw CryptError("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    EVP_DecodeInit(ctx.get());
    // Each group of four yields at most three bytes, plus 3 spare: 24 characters reserve 21 bytes
    // and fill no more than 18.
    Bytes out(text.size() / 4 * 3 + 3);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_DecodeUpdate(ctx.get(), o, &written, Data(text), static_cast<int>(text.size())) < 0)
        throw CryptError("The input is not a valid Base-64 string.");
    int last = 0;
    if (EVP_DecodeFinal(ctx.get(), o + written, &last) < 0) throw CryptError("The input is not a valid Base-64 string.");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

void CryptUtility::ResetKeys() {
    NetMsgPassWord = kDefaultKey;
    ABPassWord = kDefaultKey;
    LuaHeadName = kDefaultHeadName;
}

}  // namespace vornel::game
