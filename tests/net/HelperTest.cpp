/*
 * Checks the game's packet helper directly, with no socket or running engine, and then the two
 * network size settings. The helper tests feed hand-built byte streams through header reading,
 * body decryption and serialising, and look at the returned packets, the custom error value and
 * the pool counters. The pool and the encryption key are process-wide state, so SetUp brings both
 * back to a known start before a test runs. The settings test works on a RuntimeConfig of its own
 * and needs none of this.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/PacketStream.h"
#include "src/net/BytesPacket.h"
#include "src/net/JsonPacket.h"
#include "src/net/PacketFormatError.h"
#include "src/net/PacketHeader.h"
#include "tests/net/NetFixture.h"

namespace vornel::game {
namespace {

std::shared_ptr<fw::PacketStream> Stream(Bytes bytes) { return std::make_shared<fw::PacketStream>(std::move(bytes)); }

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNetTypes();
        // The tests compare absolute acquire and add counts, so references left by an earlier test
        // would make them fail.
        fw::ReferencePool::ClearAll();
        CryptUtility::ResetKeys();
    }
    void TearDown() override { fw::ReferencePool::ClearAll(); }

    NetworkChannelHelper helper;
    // Starts as something other than none, so a later IsNone shows that the helper overwrote it
    // rather than left it alone.
    Any custom = Any("stale");
};

TEST_F(HelperTest, TheHeaderIsASignedBigEndianLength) {
    auto header = helper.DeserializePacketHeader(Stream({0x00, 0x01, 0x00, 0x20}), custom);
    ASSERT_NE(header, nullptr);
    // 0x00010020 is 65536 + 32. Read in the other byte order the same four bytes would give a
    // different number.
    EXPECT_EQ(std::dynamic_pointer_cast<PacketHeader>(header)->PacketLength, 65568);
    EXPECT_TRUE(custom.IsNone());
    EXPECT_EQ(helper.PacketHeaderLength(), 4);
    // ReadLength only converts: the bits 0xFFFFFFF0 are -16 as a signed 32-bit number. Refusing
    // such a length is left to DeserializePacketHeader, as the next test shows.
    EXPECT_EQ(NetworkChannelHelper::ReadLength(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xF0}), -16);

    // Headers come from the pool: one given back is handed out again.
    fw::ReferencePool::Release(header);
    // The test still holds its pointer after the release, so it can see that the header was
    // cleared on its way back to the pool.
    EXPECT_EQ(std::dynamic_pointer_cast<PacketHeader>(header)->PacketLength, 0);
    auto again = helper.DeserializePacketHeader(Stream({0, 0, 0, 16}), custom);
    EXPECT_EQ(again, header);
    // One header was created for two reads; a second creation would make this 2.
    EXPECT_EQ(fw::ReferencePool::AddCount<PacketHeader>(), 1);
}

TEST_F(HelperTest, HeadersTheWireFormatCannotHaveAreRefused) {
    // Three and five bytes are the wrong size for a header. Zero and 17 are not positive multiples
    // of the 16-byte AES block, and the last two are multiples of 16 but negative.
    for (const Bytes& bad : {Bytes{0, 0, 0}, Bytes{0, 0, 0, 16, 0}, Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 17},
                             Bytes{0xFF, 0xFF, 0xFF, 0xF0}, Bytes{0x80, 0, 0, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        EXPECT_THROW(helper.DeserializePacketHeader(Stream(bad), custom), PacketFormatError);
    }
    // The checks come before the pool is asked for a header, so a refused one cannot leak a
    // reference.
    EXPECT_EQ(fw::ReferencePool::AcquireCount<PacketHeader>(), 0);
}

TEST_F(HelperTest, TheBodyIsDecryptedIntoAPooledJsonPacket) {
    const Bytes body = CryptUtility::AESEncrypt(std::string("{\"hp\":3}"), CryptUtility::NetMsgPassWord);
    auto header = std::make_shared<PacketHeader>();
    header->PacketLength = static_cast<std::int32_t>(body.size());
    auto packet = helper.DeserializePacket(header, Stream(body), custom);
    auto json = std::dynamic_pointer_cast<JsonPacket>(packet);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->JsonData, "{\"hp\":3}");
    EXPECT_EQ(json->Id(), 1);
    EXPECT_TRUE(custom.IsNone());
    EXPECT_EQ(fw::ReferencePool::AcquireCount<JsonPacket>(), 1);
    fw::ReferencePool::Release(packet);
    // json still points at the released packet, which shows that the text is wiped when the pool
    // takes it back.
    EXPECT_EQ(json->JsonData, "");

    // Sixteen bytes form a whole block, so the length alone does not give them away; it is the
    // decryption that fails.
    EXPECT_THROW(helper.DeserializePacket(header, Stream(Bytes(16, 0x5A)), custom), CryptError);
    // The helper reads the key at the time of the call, so the body that decrypted above no longer
    // does.
    CryptUtility::NetMsgPassWord = "AnotherKey123456";
    EXPECT_THROW(helper.DeserializePacket(header, Stream(body), custom), CryptError);
}

TEST_F(HelperTest, OnlyBytesPacketsSerialise) {
    auto packet = std::make_shared<BytesPacket>(Bytes{1, 2, 3});
    // The destination already holds a byte, so the result shows that Serialize appends instead of
    // overwriting.
    auto destination = Stream({9});
    EXPECT_TRUE(helper.Serialize(packet, destination));
    EXPECT_EQ(destination->Data(), (Bytes{9, 1, 2, 3}));
    EXPECT_EQ(helper.Serialize(packet), (Bytes{1, 2, 3}));
    EXPECT_EQ(packet->Id(), 2);
    packet->Clear();
    EXPECT_EQ(packet->bytes, (Bytes{1, 2, 3}));  // Clear leaves the frame
    EXPECT_THROW(helper.Serialize(std::make_shared<JsonPacket>(), destination), PacketFormatError);
    EXPECT_THROW(helper.Serialize(nullptr), PacketFormatError);
}

TEST_F(HelperTest, WithoutALuaHostTheHeartBeatStillCounts) { EXPECT_TRUE(helper.SendHeartBeat()); }

// The two settings are positive whole numbers of bytes.
TEST(NetSettingsTest, AreCheckedWhenSet) {
    RuntimeConfig config;
    EXPECT_EQ(config.Get(RuntimeConfig::NetMaxFrameBytes), "4194304");
    EXPECT_EQ(config.Get(RuntimeConfig::NetMaxSendQueueBytes), "16777216");
    std::string error;
    // 2147483648 is one more than a signed 32-bit number holds, while 2147483647 is accepted
    // below. A leading space or trailing letters refuse the whole value instead of being skipped.
    for (const char* bad : {"0", "-1", "", "12k", "1.5", " 7", "2147483648", "99999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(config.Set(RuntimeConfig::NetMaxFrameBytes, bad, error));
        EXPECT_NE(error.find("netMaxFrameBytes"), std::string::npos);
        EXPECT_FALSE(config.Set(RuntimeConfig::NetMaxSendQueueBytes, bad, error));
    }
    EXPECT_TRUE(config.Set(RuntimeConfig::NetMaxFrameBytes, "1", error));
    EXPECT_TRUE(config.Set(RuntimeConfig::NetMaxSendQueueBytes, "2147483647", error));
}

}  // namespace
}  // namespace vornel::game
