/*
 * Pins down the exact output of the encryption, digest and Base64 helpers, since data written by
 * one side must be readable by the other. Known answers fix the AES and MD5 results, round trips
 * cover the remaining key sizes and the script format, and broken input must end in a CryptError.
 * The script format is a tag followed by an AES body; its key and tag are static values that a
 * test may change, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/hotupdate/version/CryptUtility.h"

namespace vornel::game {
namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Writes two lower-case digits per byte, high half first, so 0x5f becomes "5f".
std::string Hex(const Bytes& b) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto c : b) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

class CryptUtilityTest : public ::testing::Test {
protected:
    // ABPassWord and LuaHeadName are static; without the reset a changed key or tag would leak
    // into the next test.
    void TearDown() override { CryptUtility::ResetKeys(); }
};

// Known answers of AES-128-ECB with PKCS#7 under the default key, from an independent implementation.
TEST_F(CryptUtilityTest, AesMatchesKnownAnswers) {
    struct Case {
        std::string plain;
        std::string cipherHex;
    };
    // PKCS#7 pads an empty text to one whole block. The 16-letter text fills a block exactly and
    // gets that same padding block added, and as ECB encrypts equal blocks alike, its second half
    // repeats the first case's answer.
    const Case cases[] = {
        {"", "5f04617beddbd3e762fb7de49b9162d5"},
        {"print(\"hello\")", "0676c7bd6b182475e22df486dc4f9638"},
        {"abcdefghijklmnop", "5578f496367b6aff587b0a210adb3d465f04617beddbd3e762fb7de49b9162d5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(CryptUtility::AESEncrypt(c.plain, CryptUtility::kDefaultKey)), c.cipherHex) << c.plain;
        // The text and the byte overloads must agree.
        EXPECT_EQ(Hex(CryptUtility::AESEncrypt(B(c.plain), CryptUtility::kDefaultKey)), c.cipherHex) << c.plain;
        Bytes cipher = CryptUtility::AESEncrypt(B(c.plain), CryptUtility::kDefaultKey);
        EXPECT_EQ(CryptUtility::AESDecrypt(cipher, CryptUtility::kDefaultKey), B(c.plain));
    }
}

TEST_F(CryptUtilityTest, TextIsEncryptedAsItsUtf8Bytes) {
    // Two characters of three bytes each and five ASCII ones, 11 bytes in all.
    const std::string text = "\xe4\xb8\xad\xe6\x96\x87 json";
    EXPECT_EQ(CryptUtility::AESDecrypt(CryptUtility::AESEncrypt(text, "Tr2aTn7gVm0yEw9a"), "Tr2aTn7gVm0yEw9a"), B(text));
}

TEST_F(CryptUtilityTest, DecryptFailuresReachTheCaller) {
    // The text is exactly 16 bytes, so with its padding block the cipher is 32 bytes, and dropping
    // one leaves 31, which is not a whole number of blocks.
    const Bytes cipher = CryptUtility::AESEncrypt(B("some secret text"), CryptUtility::kDefaultKey);
    struct Case {
        const char* what;
        Bytes input;
        std::string key;
        std::string message;
    };
    // ECB carries no checksum, so a wrong key shows up as bad padding after decryption. An empty
    // body fails in the same way, because even an empty text encrypts to one block.
    const Case cases[] = {
        {"wrong key", cipher, "Tr2aTn7gVm0yEw9a", "Padding is invalid"},
        {"not whole blocks", Bytes(cipher.begin(), cipher.end() - 1), CryptUtility::kDefaultKey, "complete block"},
        {"empty body", Bytes{}, CryptUtility::kDefaultKey, "Padding is invalid"},
        {"bad key size", cipher, "short", "key is not a valid size"},
    };
    for (const auto& c : cases) {
        try {
            CryptUtility::AESDecrypt(c.input, c.key);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CryptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Encryption checks the key size too: 15 bytes is one short of the smallest AES key.
    EXPECT_THROW(CryptUtility::AESEncrypt(B("x"), "0123456789abcde"), CryptError);
}

TEST_F(CryptUtilityTest, LongerKeysSelectTheLargerCiphers) {
    // 24 and 32 bytes select AES-192 and AES-256. The 16-byte key is a prefix of both, so the
    // differing ciphers show that a longer key is not cut down to its first 16 bytes.
    const std::string key24(24, 'k'), key32(32, 'k');
    for (const auto& key : {key24, key32}) {
        Bytes c = CryptUtility::AESEncrypt(B("payload"), key);
        EXPECT_EQ(CryptUtility::AESDecrypt(c, key), B("payload"));
        EXPECT_NE(c, CryptUtility::AESEncrypt(B("payload"), std::string(16, 'k')));
    }
}

TEST_F(CryptUtilityTest, Md5IsUpperCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(CryptUtility::EnMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(CryptUtility::EnMD5("\xe4\xb8\xad\xe6\x96\x87"), "A7BAC2239FCDCB3A067903D8077C4A07");
    EXPECT_EQ(CryptUtility::EnMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(CryptUtilityTest, ScriptFormat) {
    const Bytes source = B("return { answer = 42 }");
    const Bytes encrypted = CryptUtility::EncryptLuaScripts(source);
    // An assertion that stops the test, because the next line reads nine bytes from the start.
    ASSERT_GT(encrypted.size(), 9u);
    EXPECT_EQ(std::string(encrypted.begin(), encrypted.begin() + 9), "$_#dec#_$");
    // The source is 22 bytes, padded to 32, so the tagged result is 41 bytes and 41 - 9 is two
    // whole blocks.
    EXPECT_EQ((encrypted.size() - 9) % 16, 0u);
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(encrypted), source);
    // Already tagged: unchanged.
    EXPECT_EQ(CryptUtility::EncryptLuaScripts(encrypted), encrypted);
    // Plain source and inputs not longer than the tag pass through decryption unchanged.
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(source), source);
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(B("$_#dec#_$")), B("$_#dec#_$"));
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(Bytes{}), Bytes{});
    // The tag alone is not longer than the tag, so it is encrypted again.
    const Bytes tagOnly = CryptUtility::EncryptLuaScripts(B("$_#dec#_$"));
    // The nine bytes of the tag pad to one block of 16, which follows a new tag of 9.
    EXPECT_EQ(tagOnly.size(), 9u + 16u);
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(tagOnly), B("$_#dec#_$"));
}

TEST_F(CryptUtilityTest, ScriptKeyAndTagAreTheCurrentValues) {
    // Key and tag are read at the time of each call, so data written under one key stops
    // decrypting once the key changes.
    CryptUtility::ABPassWord = "Tr2aTn7gVm0yEw9a";
    const Bytes encrypted = CryptUtility::EncryptLuaScripts(B("x = 1"));
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(encrypted), B("x = 1"));
    CryptUtility::ABPassWord = CryptUtility::kDefaultKey;
    EXPECT_THROW(CryptUtility::DecryptLuaScripts(encrypted), CryptError);
    CryptUtility::LuaHeadName = "#other#";
    // With another tag set, the data no longer counts as encrypted and is returned as it is,
    // without an error.
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(encrypted), encrypted);
}

TEST_F(CryptUtilityTest, TamperedScriptBodyFails) {
    Bytes encrypted = CryptUtility::EncryptLuaScripts(B("local t = {} return t"));
    // Changing one cipher byte scrambles the whole last block on decryption, and with it the
    // padding. Removing that byte then leaves an incomplete block.
    encrypted.back() ^= 0x5A;
    EXPECT_THROW(CryptUtility::DecryptLuaScripts(encrypted), CryptError);
    encrypted.pop_back();
    EXPECT_THROW(CryptUtility::DecryptLuaScripts(encrypted), CryptError);
}

TEST_F(CryptUtilityTest, Base64) {
    struct Case {
        std::string plain, encoded;
    };
    // The cases cover remainders of one, two and zero bytes, which end in two, one and no "="
    // signs.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CryptUtility::ToBase64(B(c.plain)), c.encoded);
        EXPECT_EQ(CryptUtility::FromBase64(c.encoded), B(c.plain));
    }
    // A line break inside the text is skipped, while a wrong length, a foreign character or
    // misplaced padding is an error.
    EXPECT_EQ(CryptUtility::FromBase64("Zm9v\nYmFy"), B("foobar"));
    for (const char* bad : {"Zm9", "Zm9v!", "not base64 at all", "====", "Zg=a"})
        EXPECT_THROW(CryptUtility::FromBase64(bad), CryptError) << bad;
}

}  // namespace
}  // namespace vornel::game
