#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Any.h"

namespace vornel::game {

// A failure of the cipher or of a decoding: a wrong key size, a body that is not whole blocks, bad padding
// (usually a wrong key), text that is not Base64.
class CryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's one place for symmetric encryption and hashing: AES in ECB mode with PKCS#7 padding and keys
// given as text (16 characters give AES-128; 24 and 32 are accepted too), MD5 as hexadecimal text, Base64,
// and the encrypted script format (the tag LuaHeadName followed by the AES body under ABPassWord).
//
// Every call uses a cipher object of its own, so the operations are safe from any thread; the three strings
// below are process-wide and belong to the main thread (the network receive path only reads the key).
class CryptUtility {
public:
    static std::string NetMsgPassWord;
    static std::string ABPassWord;
    static std::string LuaHeadName;

    static constexpr const char* kDefaultKey = "Qm7#tLw2Zp9!Xc4v";
    static constexpr const char* kDefaultHeadName = "$_#dec#_$";

    // The text's bytes (UTF-8) encrypted.
    static Bytes AESEncrypt(const std::string& Data, const std::string& password);
    static Bytes AESEncrypt(const Bytes& toEncryptArray, const std::string& password);
    // `front` zero bytes followed by the ciphertext of the text: room for a header without a copy.
    static Bytes AESEncryptAfter(std::size_t front, const std::string& Data, const std::string& password);
    // Throws CryptError for a body that is not whole blocks or whose padding is wrong.
    static Bytes AESDecrypt(const Bytes& toEncryptArray, const std::string& password);

    // 32 upper-case hexadecimal digits of the MD5 digest of the text's bytes.
    static std::string EnMD5(const std::string& text);

    // The script in the encrypted format; an already tagged script (longer than the tag) is returned as is.
    static Bytes EncryptLuaScripts(const Bytes& bytes);
    // The source of a tagged script; anything else (plain source, the tag alone or less) is returned as is.
    static Bytes DecryptLuaScripts(const Bytes& bytes);

    static std::string ToBase64(const Bytes& bytes);
    // Throws CryptError for text that is not Base64 (whitespace between groups is allowed).
    static Bytes FromBase64(const std::string& text);

    // The three strings back to their defaults (tests, a second run in one process).
    static void ResetKeys();
};

}  // namespace vornel::game
