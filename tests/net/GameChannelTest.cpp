/*
 * Drives a real network channel against a loopback peer and checks the framing, the events and the
 * rules for closing. A frame is a big-endian length followed by an AES body, and the tests look at
 * it from both sides, as bytes sent to the peer and as text reaching the Lua function NetMsg. The
 * fixture records network events in seen, and the tests step the engine until the expected one
 * appears. Timing, bad headers, undecryptable bodies, queue limits and helper ownership each have
 * their own cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/ReferencePool.h"
#include "src/net/JsonPacket.h"
#include "src/net/PacketHeader.h"
#include "tests/net/AllocationProbe.h"
#include "tests/net/NetFixture.h"

namespace vornel::game {
namespace {

using test::LoopbackPeer;
using test::NetEvent;
using Kind = NetEvent::Kind;

// Puts several frames in one buffer, so a test can send them in a single write.
Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes BigEndian(std::int32_t n) {
    // The shifts work on the unsigned form, so negative lengths are encoded bit for bit. 17
    // becomes 00 00 00 11.
    const auto u = static_cast<std::uint32_t>(n);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u)};
}

class GameChannelTest : public test::NetFixture {
protected:
    // The texts "NetMsg" received, in order.
    void CollectMessages() { Run("received = {}; function NetMsg(text) received[#received + 1] = text end"); }
    std::vector<std::string> Received() {
        std::vector<std::string> out;
        const auto n = Run("return #received")[0].AsInt();
        // Lua sequences start at 1, so the loop includes n.
        for (std::int64_t i = 1; i <= n; ++i)
            out.push_back(Run("return received[" + std::to_string(i) + "]")[0].AsString());
        return out;
    }
};

// The frame of a text: N big-endian, then AES of the text's bytes; N is 16 per started block plus one
// block of padding when the text fills its last block.
struct FrameCase {
    std::string text;
    std::int32_t n;
};

class SendMessageFrameTest : public test::NetFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SendMessageFrameTest, WritesTheLengthThenTheCiphertext) {
    const FrameCase& c = GetParam();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    NetworkChannelExtension::SendMessage(channel, c.text);
    // The length is read and checked first, as it tells how many body bytes to expect.
    auto header = peer.Read(4);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(*header, BigEndian(c.n));
    auto body = peer.Read(static_cast<std::size_t>(c.n));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, CryptUtility::AESEncrypt(c.text, CryptUtility::NetMsgPassWord));
    EXPECT_EQ(channel->SentPacketCount(), 1);
}

// The length counts bytes and not characters. The JSON text with two Chinese characters has 13
// characters but 17 bytes, so it needs 32. A text of exactly 16 bytes gets a whole extra block,
// and 1000 bytes round up to 63 blocks, or 1008.
INSTANTIATE_TEST_SUITE_P(Texts, SendMessageFrameTest,
                         ::testing::Values(FrameCase{"{}", 16}, FrameCase{"0123456789abcdef", 32},
                                           FrameCase{"{\"name\":\"\xE5\x8B\x87\xE8\x80\x85\"}", 32},
                                           FrameCase{std::string(1000, 'x'), 1008}));

TEST_F(GameChannelTest, TheEmptyObjectIsATwentyByteFrame) {
    const Bytes frame = NetworkChannelExtension::EncodeFrame("{}", CryptUtility::NetMsgPassWord);
    // Four bytes of length and one block of 16 for the two characters.
    ASSERT_EQ(frame.size(), 20u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x00, 0x00, 0x00, 0x10}));
}

TEST_F(GameChannelTest, SendMessageOnAChannelThatIsNotConnectedSendsNothing) {
    auto channel = MakeChannel();
    NetworkChannelExtension::SendMessage(channel, "{}");
    // A null channel has to be tolerated in the same way as an unconnected one.
    NetworkChannelExtension::SendMessage(nullptr, "{}");
    StepFor(std::chrono::milliseconds(10));
    EXPECT_EQ(channel->SentPacketCount(), 0);
    EXPECT_TRUE(seen.empty());
}

// However the frames arrive, "NetMsg" gets each whole text once, in order.
class ReceiveTest : public GameChannelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReceiveTest, EveryFrameReachesNetMsgInOrder) {
    CollectMessages();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    const std::vector<std::string> texts{"{\"cmd\":\"a\"}", "{}", std::string(3000, 'b'), "{\"last\":true}"};
    std::vector<Bytes> frames;
    for (const auto& t : texts) frames.push_back(FrameOf(t));
    // Single bytes split both the header and the body over many reads, and the second write puts
    // two frames together, so the receiver must both gather and separate. The 3000-byte text also
    // needs a body of many blocks.
    if (GetParam()) {
        ASSERT_TRUE(peer.WriteEachByte(Join({frames[0], frames[1]})));
        ASSERT_TRUE(peer.Write(Join({frames[2], frames[3]})));
    } else {
        ASSERT_TRUE(peer.Write(Join(frames)));
    }
    ASSERT_TRUE(StepUntil([&] { return channel->ReceivedPacketCount() == 4; }));
    EXPECT_EQ(Received(), texts);
    // Connected is the sole event, so no error or close was raised on the way.
    EXPECT_TRUE(seen.size() == 1 && seen[0].kind == Kind::Connected);
}

INSTANTIATE_TEST_SUITE_P(Writes, ReceiveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SingleBytesThenTwoFrames" : "AllInOneWrite"; });

TEST_F(GameChannelTest, TextThatIsNotUtf8ArrivesWithReplacementCharacters) {
    CollectMessages();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    // 0xFF can't occur in UTF-8, and E5 8B at the end is a three-byte character missing its last
    // byte. Each of the two faults must turn into one replacement character.
    const Bytes plain{'a', 0xFF, 'b', 0xE5, 0x8B};
    Bytes frame = CryptUtility::AESEncrypt(plain, CryptUtility::NetMsgPassWord);
    const Bytes header = BigEndian(static_cast<std::int32_t>(frame.size()));
    frame.insert(frame.begin(), header.begin(), header.end());
    ASSERT_TRUE(peer.Write(frame));
    ASSERT_TRUE(StepUntil([&] { return channel->ReceivedPacketCount() == 1; }));
    // The literal is split because b is a hex digit and would be read as part of the escape before
    // it.
    EXPECT_EQ(Received(), std::vector<std::string>{"a\xEF\xBF\xBD"
                                                   "b\xEF\xBF\xBD"});
}

TEST_F(GameChannelTest, WithoutNetMsgMessagesVanish) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(peer.Write(Join({FrameOf("{\"a\":1}"), FrameOf("{\"b\":2}")})));
    ASSERT_TRUE(StepUntil([&] { return channel->ReceivedPacketCount() == 2; }));
    // Gives a late error or close time to show up before the checks that there is none.
    StepFor(std::chrono::milliseconds(10));
    EXPECT_FALSE(ErrorLogged());
    EXPECT_EQ(CountOf(Kind::Error), 0);
    EXPECT_TRUE(channel->Connected());
    // The packets and headers went back to the pool.
    EXPECT_EQ(fw::ReferencePool::UsingCount<JsonPacket>(), 0);
    EXPECT_EQ(fw::ReferencePool::UsingCount<PacketHeader>(), 0);
    // Two packets arrived but the count is 1, which fits the second one reusing the object that
    // the first gave back.
    EXPECT_EQ(fw::ReferencePool::AddCount<JsonPacket>(), 1);
}

// A silent server: the heartbeat goes out every interval, one miss is tolerated and the second closes.
class HeartBeatLossTest : public GameChannelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeartBeatLossTest, TwoMissedHeartBeatsCloseTheChannel) {
    const bool scripted = GetParam();
    if (scripted) Run(R"(function SendHeartBeat() channel:SendMessage('{"cmd":"heartbeat"}') end)");
    LoopbackPeer peer;
    auto channel = MakeChannel();
    // The script function looks the global up when it is called, so it is enough to set it before
    // the first heartbeat.
    host->Env()->SetGlobal("channel", Any(channel));
    ASSERT_TRUE(ConnectTo(channel, peer));
    channel->SetHeartBeatInterval(1.0f);
    // Four steps of 0.25 make up the interval of 1.0 exactly, as 0.25 has no rounding error in
    // binary. The extra step of zero lets queued events be handled without moving the clock.
    auto quarters = [&](int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.25f);
        engine->Step(0);
    };
    // The text has 19 bytes, which pads to 32, so with the length the frame takes 36.
    const std::size_t heartBeatFrame = FrameOf("{\"cmd\":\"heartbeat\"}").size();

    quarters(4);  // the first heartbeat
    if (scripted) {
        auto beat = peer.Read(heartBeatFrame);
        ASSERT_TRUE(beat.has_value());
        EXPECT_EQ(*beat, FrameOf("{\"cmd\":\"heartbeat\"}"));
    }
    EXPECT_EQ(CountOf(Kind::MissHeartBeat), 0);
    // The first heartbeat was due after one second, so the first miss is counted at two seconds
    // and the second at three.
    quarters(4);  // no answer: the first miss is tolerated
    EXPECT_EQ(CountOf(Kind::MissHeartBeat), 1);
    EXPECT_TRUE(channel->Connected());
    quarters(4);  // the second closes
    EXPECT_EQ(CountOf(Kind::MissHeartBeat), 2);
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }, 0));
    EXPECT_FALSE(channel->Connected());
    std::vector<std::int32_t> missCounts;
    for (const auto& e : seen)
        if (e.kind == Kind::MissHeartBeat) missCounts.push_back(e.missCount);
    // Both events must carry the running count, since the count is what decides whether the
    // channel closes.
    EXPECT_EQ(missCounts, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(peer.ReadsEndOfStream());
    EXPECT_FALSE(ErrorLogged());
}

INSTANTIATE_TEST_SUITE_P(HeartBeat, HeartBeatLossTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ScriptSendsIt" : "NoSendHeartBeat"; });

// The helper reacts to the events of its own channel only, and to these two kinds only.
struct ReactionCase {
    const char* name;
    std::function<std::shared_ptr<fw::GameEventArgs>(const std::shared_ptr<fw::NetworkChannel>&)> make;
    bool closes;
};

class HelperReactionTest : public test::NetFixture, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(HelperReactionTest, ClosesItsChannelOnlyWhenItShould) {
    LoopbackPeer peerA, peerB;
    auto a = MakeChannel("a");
    auto b = MakeChannel("b");
    ASSERT_TRUE(ConnectTo(a, peerA));
    ASSERT_TRUE(ConnectTo(b, peerB));
    auto events = ClientApp::Event.Lock();
    // The event is built by hand and fired for b while both connections are healthy, so a close
    // can come from nothing but the reaction to the event.
    events->Fire(network, GetParam().make(b));
    StepFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(a->Connected());  // another channel's event
    EXPECT_EQ(b->Connected(), !GetParam().closes);
}

// The same event type appears with counts 1 and 2 to pin the threshold. A custom error and a
// Closed event must leave the connection alone.
INSTANTIATE_TEST_SUITE_P(
    Events, HelperReactionTest,
    ::testing::Values(
        ReactionCase{"Error",
                     [](const auto& c) {
                         return fw::ReferencePool::Acquire<fw::NetworkErrorEventArgs>()->Fill(
                             c, fw::NetworkErrorCode::SendError, "test");
                     },
                     true},
        ReactionCase{
            "OneMissedHeartBeat",
            [](const auto& c) { return fw::ReferencePool::Acquire<fw::NetworkMissHeartBeatEventArgs>()->Fill(c, 1); },
            false},
        ReactionCase{
            "TwoMissedHeartBeats",
            [](const auto& c) { return fw::ReferencePool::Acquire<fw::NetworkMissHeartBeatEventArgs>()->Fill(c, 2); },
            true},
        ReactionCase{"CustomError",
                     [](const auto& c) {
                         return fw::ReferencePool::Acquire<fw::NetworkCustomErrorEventArgs>()->Fill(c, Any("x"));
                     },
                     false},
        ReactionCase{"Closed",
                     [](const auto& c) { return fw::ReferencePool::Acquire<fw::NetworkClosedEventArgs>()->Fill(c); },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameChannelTest, AnErrorOfAnotherChannelLeavesThisOneOpen) {
    LoopbackPeer peerA, peerB;
    auto a = MakeChannel("a");
    auto b = MakeChannel("b");
    ASSERT_TRUE(ConnectTo(a, peerA));
    ASSERT_TRUE(ConnectTo(b, peerB));
    // 17 is not a whole number of 16-byte blocks, so channel b fails on the header alone and no
    // body needs to follow.
    ASSERT_TRUE(peerB.Write(BigEndian(17)));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed, b) == 1; }));
    StepFor(std::chrono::milliseconds(10));
    EXPECT_EQ(CountOf(Kind::Error, b), 1);
    EXPECT_TRUE(a->Connected());
}

// Every header the wire format cannot have is a channel error: the channel closes, and nothing the size of
// the announced body is allocated.
class BadHeaderTest : public test::NetFixture, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(BadHeaderTest, ClosesTheChannelWithoutAllocatingTheBody) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    // Watching starts after the connection is made, so buffers allocated for connecting are left
    // out. It stops once the peer has seen the stream end, which keeps the handling of the header
    // inside the window.
    test::AllocationProbe::Start();
    ASSERT_TRUE(peer.Write(BigEndian(GetParam())));
    ASSERT_TRUE(peer.ReadsEndOfStream());
    const std::size_t largest = test::AllocationProbe::Stop();
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    ASSERT_EQ(CountOf(Kind::Error), 1);
    EXPECT_EQ(First(Kind::Error)->code, fw::NetworkErrorCode::DeserializePacketHeaderError);
    EXPECT_NE(First(Kind::Error)->message.find("packet length " + std::to_string(GetParam())), std::string::npos)
        << First(Kind::Error)->message;
    // The bound leaves room for ordinary buffers but lies far below the body of over 4 MiB that
    // the largest headers announce.
    EXPECT_LT(largest, 256u * 1024u);
    EXPECT_FALSE(channel->Connected());
}

// -16, INT32_MIN and 4 MiB + 16 are multiples of 16, so the block rule alone would let them
// through and the range has to be checked as well. 17 is in range but not a multiple, and 0
// announces no body at all.
INSTANTIATE_TEST_SUITE_P(Lengths, BadHeaderTest,
                         ::testing::Values(-16, 0, 17, 4 * 1024 * 1024 + 16, INT32_MAX, INT32_MIN));

TEST_F(GameChannelTest, ABodyThatDoesNotDecryptClosesTheChannel) {
    CollectMessages();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    Bytes frame = BigEndian(16);
    // One block of arbitrary bytes matches the length, so the header passes and the failure comes
    // from decrypting. The cast wraps large values: for i = 7, 264 becomes 8.
    for (int i = 0; i < 16; ++i) frame.push_back(static_cast<std::uint8_t>(i * 37 + 5));
    // A valid frame follows in the same write, so more input is waiting when the channel fails.
    ASSERT_TRUE(peer.Write(Join({frame, FrameOf("{\"after\":1}")})));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, fw::NetworkErrorCode::DeserializePacketError);
    EXPECT_EQ(fw::ReferencePool::UsingCount<PacketHeader>(), 0);
    EXPECT_TRUE(peer.ReadsEndOfStream());
}

TEST_F(GameChannelTest, AHelperServesOneChannel) {
    auto helper = std::make_shared<NetworkChannelHelper>();
    auto a = network->CreateNetworkChannel("a", helper);
    // The refused call must leave no channel b behind and must not take the helper away from a.
    EXPECT_THROW(network->CreateNetworkChannel("b", helper), std::invalid_argument);
    EXPECT_FALSE(network->HasNetworkChannel("b"));
    EXPECT_EQ(helper->m_NetworkChannel, a);
    network->DestroyNetworkChannel("a");
    EXPECT_EQ(helper->m_NetworkChannel, nullptr);
    EXPECT_NO_THROW(network->CreateNetworkChannel("b", helper));  // free again after its Shutdown
}

TEST_F(GameChannelTest, ConnectToAClosedPortIsAnErrorEvent) {
    auto channel = MakeChannel();
    // The connection never opened, so an error is expected and no Closed event may follow it.
    channel->Connect("127.0.0.1", LoopbackPeer::ClosedPort());
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, fw::NetworkErrorCode::ConnectError);
    StepFor(std::chrono::milliseconds(10));
    EXPECT_EQ(CountOf(Kind::Closed), 0);
    EXPECT_FALSE(channel->Connected());
}

TEST_F(GameChannelTest, TheSettingsBoundFramesAndTheSendQueue) {
    std::string error;
    // Both settings are in place before the channel is made, and the channel must report them as
    // its bounds.
    ASSERT_TRUE(RuntimeConfig::Current().Set(RuntimeConfig::NetMaxFrameBytes, "64", error));
    ASSERT_TRUE(RuntimeConfig::Current().Set(RuntimeConfig::NetMaxSendQueueBytes, "200000", error));
    auto channel = MakeChannel();
    EXPECT_EQ(channel->MaxFrameBytes(), 64);
    EXPECT_EQ(channel->MaxSendQueueBytes(), 200000);

    // A server that stops reading: the queue fills to its bound, SendMessage is refused with an error and the
    // helper closes the channel.
    LoopbackPeer peer(8, 4096);
    ASSERT_TRUE(ConnectTo(channel, peer));
    const std::string text(50000, 'm');
    bool refused = false;
    // A text of 50000 bytes fills its blocks exactly and so becomes 50016, or 50020 with the
    // length. Three such frames fit in the queue of 200000 and a fourth would make 200080. The cap
    // of 4000 rounds ends the loop if no message is refused.
    for (int i = 0; i < 4000 && !refused; ++i) {
        const auto before = channel->SentPacketCount();
        NetworkChannelExtension::SendMessage(channel, text);
        // SendMessage reports nothing back here, so an unchanged packet count is taken as the sign
        // of a refusal.
        refused = channel->SentPacketCount() == before;
        EXPECT_LE(channel->SendQueueBytes(), 200000);
        if (i % 8 == 0) StepFor(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(refused);
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, fw::NetworkErrorCode::SendQueueFull);
    EXPECT_FALSE(channel->Connected());

    // A frame above the frame bound closes a new connection.
    LoopbackPeer second;
    ASSERT_TRUE(ConnectTo(channel, second));
    // 80 is five whole blocks, so the limit of 64 is the one reason to refuse it. The count of 2
    // below includes the close from the full queue.
    ASSERT_TRUE(second.Write(BigEndian(80)));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 2; }));
    // The error comes just before the final Closed event, so it is second from the end. First
    // would return the earlier queue error.
    EXPECT_NE(seen[seen.size() - 2].message.find("exceeds the limit of 64 bytes"), std::string::npos);
}

}  // namespace
}  // namespace vornel::game
