/*
 * Checks the speed meter and the file verifier directly, without stepping an engine or downloading
 * anything. The meter is given made-up time points, so the test does not wait and the expected
 * rates can be worked out by hand. The verifier reads files written to a temporary folder, and its
 * results are compared with fixed hashes or with ones computed here through zlib and OpenSSL.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "platform/framework/download/DownloadSpeedMeter.h"
#include "platform/framework/download/DownloadVerifier.h"
#include "tests/download/DownloadFixture.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw {
namespace {

using Clock = DownloadSpeedMeter::Clock;
using std::chrono::milliseconds;

TEST(DownloadSpeedMeterTest, AveragesTheLastSecondAndForgetsOlderBytes) {
    DownloadSpeedMeter meter;
    const Clock::time_point t0{std::chrono::seconds(1000)};  // on a slice boundary
    EXPECT_EQ(meter.Rate(t0), 0.0f);
    // 10 000 bytes every 100 ms for two seconds: 100 000 bytes a second.
    for (int i = 0; i < 20; ++i) meter.Add(10000, t0 + milliseconds(100 * i + 50));
    // The loop adds in the middle of each 100 ms slice. At 2000 ms the last second holds the ten
    // additions from 1050 to 1950 ms, which make 100 000 bytes.
    const Clock::time_point end = t0 + milliseconds(2000);
    EXPECT_NEAR(meter.Rate(end), 100000.0f, 1.0f);
    // Half-way through a slice the partial slice counts for the time it has run.
    meter.Add(5000, end + milliseconds(50));
    // At 2050 ms the window is nine full slices and half of the current one, 0.95 s in all. It
    // holds 90 000 + 5 000 bytes, so the rate is still 100 000.
    EXPECT_NEAR(meter.Rate(end + milliseconds(50)), (9 * 10000.0f + 5000.0f) / 0.95f, 1.0f);
    // A second later only the last addition remains; after that nothing.
    EXPECT_NEAR(meter.Rate(end + milliseconds(950)), 5000.0f / 0.95f, 1.0f);
    // The addition at 2050 ms is now 1050 ms old and its slice has left the window, so the rate is
    // exactly 0.
    EXPECT_EQ(meter.Rate(end + milliseconds(1100)), 0.0f);
    // An hour is a whole number of windows, so a meter that looked only at a slice's position
    // within the window would count old bytes again here.
    EXPECT_EQ(meter.Rate(end + std::chrono::hours(1)), 0.0f);
    // Nothing or less added changes nothing.
    meter.Add(0, end + milliseconds(1200));
    meter.Add(-5, end + milliseconds(1200));
    EXPECT_EQ(meter.Rate(end + milliseconds(1200)), 0.0f);
}

class DownloadVerifierTest : public ::testing::Test {
protected:
    struct Case {
        std::string content;
        std::int32_t crc;
        std::string md5;
    };
    // Hashes the content in one call per algorithm, so the expected values do not depend on how
    // the verifier splits its reads.
    static Case Whole(std::string content) {
        Case c{content, 0, ""};
        uLong crc = crc32_z(0L, Z_NULL, 0);
        // Keeps the same 32 bits in a signed integer, the type that Hash fills: 0xCBF43926 becomes
        // -873187034.
        c.crc = static_cast<std::int32_t>(static_cast<std::uint32_t>(
            crc32_z(crc, reinterpret_cast<const Bytef*>(content.data()), content.size())));
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EXPECT_EQ(EVP_Digest(content.data(), content.size(), digest, &length, EVP_md5(), nullptr), 1);
        static const char kHex[] = "0123456789abcdef";
        for (unsigned int i = 0; i < length; ++i) {
            // The high half of the byte comes first, so 0xd4 is written as "d4".
            c.md5.push_back(kHex[digest[i] >> 4]);
            c.md5.push_back(kHex[digest[i] & 0xF]);
        }
        return c;
    }

    // The file name is fixed, so a second call in the same test replaces the earlier content.
    std::string FileWith(const std::string& content) {
        std::string path = folder.File("file");
        test::DownloadFixture::Write(path, content);
        return path;
    }
    test::TempFolder folder;
};

TEST_F(DownloadVerifierTest, HashesMatchTheirStandardValues) {
    const std::vector<Case> cases = {
        {"", 0, "d41d8cd98f00b204e9800998ecf8427e"},
        {"123456789", static_cast<std::int32_t>(0xCBF43926u), "25f9e794323b453885f5181f1b624d0b"},
        {"abc", 0x352441C2, "900150983cd24fb0d6963f7d28e17f72"},
        // Longer than one read of the verifier: the one-piece hashes of the libraries.
        Whole(std::string(3 * 1024 * 1024 + 7, 'a')),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.size());
        std::string path = FileWith(c.content);
        // Starts at 1 so that the empty file, whose CRC is 0, shows that Hash really wrote the
        // result.
        std::int32_t crc = 1;
        std::string md5;
        std::string error;
        ASSERT_TRUE(DownloadVerifier::Hash(path, true, true, &crc, &md5, &error)) << error;
        EXPECT_EQ(crc, c.crc);
        EXPECT_EQ(md5, c.md5);
        DownloadCheck check;
        // 0 is a valid CRC, so a separate flag says whether HashCode is to be compared.
        check.CheckHashCode = true;
        check.HashCode = c.crc;
        check.MD5 = c.md5;
        EXPECT_EQ(DownloadVerifier::Verify(path, check), "");
        // An MD5 given in upper case must match too. The cast to unsigned char is needed because
        // toupper is undefined for negative values other than EOF.
        for (auto& ch : check.MD5) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(DownloadVerifier::Verify(path, check), "");
    }
}

TEST_F(DownloadVerifierTest, NamesWhatDiffersAndWhatCannotBeRead) {
    std::string path = FileWith("abc");
    DownloadCheck crc;
    crc.CheckHashCode = true;
    crc.HashCode = 7;
    // The message shows the CRC as a signed decimal, here 891568578.
    EXPECT_EQ(DownloadVerifier::Verify(path, crc),
              "Downloaded file fails its check: CRC-32 is " + std::to_string(0x352441C2) + ", expected 7.");
    DownloadCheck md5;
    md5.MD5 = "00";
    EXPECT_EQ(DownloadVerifier::Verify(path, md5),
              "Downloaded file fails its check: MD5 is 900150983cd24fb0d6963f7d28e17f72, expected 00.");
    EXPECT_EQ(DownloadVerifier::Verify(path, DownloadCheck(3)), "");  // the length is the caller's
    std::string missing = folder.File("missing");
    // Compares the message only up to the path and leaves open what follows it.
    EXPECT_NE(DownloadVerifier::Verify(missing, crc).find("cannot be read ('" + missing + "'"), std::string::npos);
}

}  // namespace
}  // namespace vornel::fw
