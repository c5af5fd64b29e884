/*
 * Drives the framework's network channel against a real loopback socket whose other end the test
 * controls. A typical test makes a channel with a simple text helper and handler, connects it,
 * lets the peer write, close or stall, and steps the engine until the expected events or texts
 * have arrived. The tests cover framing, sending, failed connects, endings, size limits,
 * heartbeats, handler behaviour and the channel registry. Results reach the test while the engine
 * is stepped, so a count checked right after a call may still be stale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/FrameworkException.h"
#include "tests/framework/LogCapture.h"
#include "tests/network/NetworkFixture.h"

namespace vornel::fw {
namespace {

using test::LogCapture;
using test::LoopbackPeer;
using test::NetworkFixture;
using test::SeenEvent;
using test::TextHeader;
using test::TextPacket;
using Kind = SeenEvent::Kind;

std::shared_ptr<TextPacket> Text(const std::string& text) {
    auto p = std::make_shared<TextPacket>();
    p->text = text;
    return p;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ChannelTest : public NetworkFixture {};

// A packet the text helper does not serialise.
class OtherPacket final : public Packet {
public:
    std::int32_t Id() const override { return 8; }
    void Clear() override {}
};

// However the socket reads cut the stream, the helper gets exactly the header and then exactly the body.
struct FramingCase {
    const char* name;
    std::vector<std::string> texts;
    // How the peer cuts the same bytes into writes; the texts received must not depend on it.
    enum class Writes { EachByte, OneWrite, HeaderThenBody } writes;
};

class FramingTest : public NetworkFixture, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTest, HandsExactlyTheHeaderThenTheBody) {
    const FramingCase& c = GetParam();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    std::vector<Bytes> frames;
    // Texts are framed one by one and joined only where the case wants a single write.
    for (const auto& t : c.texts) frames.push_back(test::Frame(t));
    switch (c.writes) {
        case FramingCase::Writes::EachByte:
            ASSERT_TRUE(peer.WriteEachByte(Join(frames)));
            break;
        case FramingCase::Writes::OneWrite:
            ASSERT_TRUE(peer.Write(Join(frames)));
            break;
        case FramingCase::Writes::HeaderThenBody:
            for (const auto& f : frames) {
                // The header is four bytes. For an empty text the second write has nothing left to
                // send.
                ASSERT_TRUE(peer.Write(Bytes(f.begin(), f.begin() + 4)));
                // The pause gives the channel a chance to read the header on its own and to wait
                // for the body.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ASSERT_TRUE(peer.Write(Bytes(f.begin() + 4, f.end())));
            }
            break;
    }
    ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == c.texts.size(); }));
    EXPECT_EQ(handler->texts, c.texts);
    // One header read of exactly four bytes per frame: never a partial header and never one with
    // body bytes attached.
    EXPECT_EQ(helper->headerSizes, std::vector<std::size_t>(c.texts.size(), 4));
    EXPECT_EQ(channel->ReceivedPacketCount(), static_cast<std::int32_t>(c.texts.size()));
    EXPECT_EQ(CountOf(Kind::Error), 0);
    ASSERT_FALSE(handler->senders.empty());
    // Handlers are given the channel as the sender.
    EXPECT_EQ(handler->senders[0], channel);
}

// Empty texts check that a body of length zero still yields a packet. The bodies of 200000 and
// 70000 characters are large enough to need several reads, and "tail" shows that the stream is
// still in step after one of them.
INSTANTIATE_TEST_SUITE_P(
    Reads, FramingTest,
    ::testing::Values(FramingCase{"SingleBytes", {"hello", "", "world!"}, FramingCase::Writes::EachByte},
                      FramingCase{"ManyFramesInOneWrite",
                                  {"a", "bb", "", "ccc", std::string(200000, 'x'), "tail"},
                                  FramingCase::Writes::OneWrite},
                      FramingCase{
                          "HeaderAndBodyApart", {"one", std::string(70000, 'y')}, FramingCase::Writes::HeaderThenBody}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, SendWritesTheSerialisedFramesInOrder) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    EXPECT_TRUE(channel->Send(Text("ping")));
    EXPECT_TRUE(channel->Send(Text(std::string(100000, 'z'))));
    // A packet counts as sent once Send accepts it, not when its bytes have left, so the count is
    // right before the peer has read anything.
    EXPECT_EQ(channel->SentPacketCount(), 2);
    const Bytes expected = Join({test::Frame("ping"), test::Frame(std::string(100000, 'z'))});
    auto got = peer.Read(expected.size());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, expected);
    // The channel can report Connected before the event has been delivered, so both the event and
    // the emptied queue are waited for.
    ASSERT_TRUE(StepUntil([&] { return channel->SendQueueBytes() == 0 && CountOf(Kind::Connected) == 1; }));
    EXPECT_EQ(First(Kind::Connected)->channel, channel);
    EXPECT_EQ(First(Kind::Connected)->sender, network);
}

TEST_F(ChannelTest, SendOutsideAConnectionOrOfAPacketTheHelperRefusesFails) {
    auto channel = MakeChannel();
    // Send reports the failure at once through its result; the matching error event comes only
    // when the engine is stepped.
    EXPECT_FALSE(channel->Send(Text("early")));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::NotConnected);

    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(channel, peer));
    // Three refusals follow: the helper throws, the helper returns false, and the packet is null.
    // With the early send above that makes four error events.
    helper->throwOnSerialize = true;
    EXPECT_FALSE(channel->Send(Text("thrown")));
    helper->throwOnSerialize = false;
    EXPECT_FALSE(channel->Send(std::make_shared<OtherPacket>()));
    EXPECT_FALSE(channel->Send(nullptr));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 4; }));
    std::vector<std::string> messages;
    for (const auto& s : seen) {
        // Leaves out the early send, so that the list holds just the three serialise errors in
        // order.
        if (s.kind != Kind::Error || s.code == NetworkErrorCode::NotConnected) continue;
        EXPECT_EQ(s.code, NetworkErrorCode::SerializeError);
        messages.push_back(s.message);
    }
    // The text of a thrown exception is passed on as it is; the other two messages come from the
    // channel.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"cannot serialise that", "the packet helper could not serialise the packet",
                                        "the packet to send is null"}));

    // A refused packet leaves nothing behind in the queue: the next one goes out alone.
    EXPECT_TRUE(channel->Send(Text("fine")));
    EXPECT_EQ(channel->SentPacketCount(), 1);
    // The peer reads from the start of the connection, so bytes left over from a refused packet
    // would show up here.
    auto got = peer.Read(test::Frame("fine").size());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, test::Frame("fine"));
    EXPECT_TRUE(channel->Connected());
}

TEST_F(ChannelTest, ConnectToAClosedPortIsAConnectError) {
    auto channel = MakeChannel();
    channel->Connect("127.0.0.1", LoopbackPeer::ClosedPort());
    // The attempt is under way as soon as Connect returns; its outcome arrives while stepping.
    EXPECT_TRUE(channel->Connecting());
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::ConnectError);
    EXPECT_NE(First(Kind::Error)->message.find("cannot connect to 127.0.0.1:"), std::string::npos);
    EXPECT_FALSE(channel->Connected());
    EXPECT_FALSE(channel->Connecting());
    // Both counts must be zero: a connection that never opened is not reported as closed either.
    EXPECT_EQ(CountOf(Kind::Connected) + CountOf(Kind::Closed), 0);

    // The channel can try again.
    LoopbackPeer peer;
    EXPECT_TRUE(ConnectTo(channel, peer));
}

TEST_F(ChannelTest, ConnectTimeoutEndsAnAttemptThatHangs) {
    // A listener whose accept queue is full drops further connection requests, so the connect hangs.
    LoopbackPeer peer(0);
    // Even a backlog of 0 leaves room for a pending connection, so several idle ones are opened to
    // be sure that the queue is full.
    for (int i = 0; i < 3; ++i) peer.ConnectIdle();
    auto channel = MakeChannel();
    channel->SetConnectTimeout(0.2f);
    channel->Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::ConnectTimeout);
    EXPECT_NE(First(Kind::Error)->message.find("within 0.2 seconds"), std::string::npos);
    EXPECT_FALSE(channel->Connecting());
}

TEST_F(ChannelTest, AHostThatDoesNotResolveFailsTheConnect) {
    auto channel = MakeChannel();
    channel->SetConnectTimeout(3);
    channel->Connect("no-such-host.invalid", 7000);
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    const auto code = First(Kind::Error)->code;
    // The .invalid domain is reserved and should not resolve, but a slow resolver may use up the
    // three seconds before it says so. Both outcomes are accepted.
    EXPECT_TRUE(code == NetworkErrorCode::AddressError || code == NetworkErrorCode::ConnectTimeout)
        << First(Kind::Error)->message;
    EXPECT_FALSE(channel->Connecting());
}

TEST_F(ChannelTest, ConnectsByHostName) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    channel->Connect("localhost", peer.Port());
    ASSERT_TRUE(peer.Accept());
    // Connected needs stepping as well: the peer's accept alone does not update the channel.
    EXPECT_TRUE(StepUntil([&] { return channel->Connected(); }));
}

// How the peer ends the connection decides between a plain close and an error before the close.
struct EndingCase {
    const char* name;
    Bytes before;  // written before the end
    // Ends the connection through peer.Reset instead of an orderly close.
    bool reset;
    // Whether an error event is expected before the closed event.
    bool error;
};

class PeerEndingTest : public NetworkFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(PeerEndingTest, ClosesTheChannel) {
    const EndingCase& c = GetParam();
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(peer.Write(Join({test::Frame("whole"), c.before})));
    // The first frame has to be handled before the connection ends, since a reset can discard data
    // that has not been read yet.
    ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == 1; }));
    if (c.reset) {
        peer.Reset();
    } else {
        peer.Close();
    }
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    EXPECT_FALSE(channel->Connected());
    if (c.error) {
        // The order matters: a subscriber learns the reason before it is told that the channel is
        // closed.
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Connected, Kind::Error, Kind::Closed}));
        EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::ReceiveError);
    } else {
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Connected, Kind::Closed}));
    }
    // Steps on for a while so that a second closed event would have time to show up.
    StepFor(std::chrono::milliseconds(20));
    EXPECT_EQ(CountOf(Kind::Closed), 1);
}

// An orderly end is a plain close only between frames. Two bytes are half a header, and a header
// announcing nine bytes followed by two is a cut body; both count as receive errors, as a reset
// does even at a boundary.
INSTANTIATE_TEST_SUITE_P(Endings, PeerEndingTest,
                         ::testing::Values(EndingCase{"AtAFrameBoundary", {}, false, false},
                                           EndingCase{"InTheHeader", {0, 0}, false, true},
                                           EndingCase{"InTheBody", {0, 0, 0, 9, 'a', 'b'}, false, true},
                                           EndingCase{"WithAReset", {}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A length the header announces is checked before a byte of the body is awaited or allocated.
class BadLengthTest : public NetworkFixture, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(BadLengthTest, IsAHeaderErrorThatClosesTheChannel) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    channel->SetMaxFrameBytes(1024);
    ASSERT_TRUE(ConnectTo(channel, peer));
    // Only the header is written. A channel that waited for the body first would never get to the
    // error.
    ASSERT_TRUE(peer.Write(test::Header(GetParam())));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Connected, Kind::Error, Kind::Closed}));
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::DeserializePacketHeaderError);
    EXPECT_NE(First(Kind::Error)->message.find("packet length " + std::to_string(GetParam())), std::string::npos);
    // The channel closes its own side after the error, without waiting for the peer to do so.
    EXPECT_TRUE(peer.ReadsEndOfStream());
    EXPECT_TRUE(handler->texts.empty());
}

// With the limit at 1024, 1025 is the smallest length that is too long. The negative lengths would
// turn into huge sizes if they were taken as unsigned.
INSTANTIATE_TEST_SUITE_P(Lengths, BadLengthTest, ::testing::Values(-1, INT32_MIN, 1025, INT32_MAX));

TEST_F(ChannelTest, TheSendQueueIsBoundedWhenThePeerStopsReading) {
    LoopbackPeer peer(8, 4096);
    auto channel = MakeChannel();
    // 256 KiB is 262144 bytes, the number the error message quotes. With a four-byte header each,
    // four blocks of 64 KiB take 262160 bytes, so at most three whole frames can wait at a time.
    channel->SetMaxSendQueueBytes(256 * 1024);
    ASSERT_TRUE(ConnectTo(channel, peer));
    const std::string block(64 * 1024, 'q');
    int accepted = 0;
    bool refused = false;
    // The queue fills only after the socket buffers have, and their size depends on the system.
    // The cap of 4000 blocks, 250 MiB, ends the loop if nothing is ever refused.
    for (int i = 0; i < 4000 && !refused; ++i) {
        if (channel->Send(Text(block))) {
            ++accepted;
            EXPECT_LE(channel->SendQueueBytes(), 256 * 1024);
        } else {
            refused = true;
        }
        // Steps now and then so that queued bytes can move on to the socket while it still takes
        // them.
        if (i % 8 == 0) StepFor(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(refused) << "the queue never filled after " << accepted << " packets";
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::SendQueueFull);
    EXPECT_NE(First(Kind::Error)->message.find("bound of 262144 bytes"), std::string::npos);
    // The refused packet is neither counted nor left in the queue.
    EXPECT_EQ(channel->SentPacketCount(), accepted);
    EXPECT_LE(channel->SendQueueBytes(), 256 * 1024);
    EXPECT_TRUE(channel->Connected());  // the manager leaves the reaction to the helper
}

// Heartbeats follow real frame time; stepped frames make them exact.
class HeartBeatTest : public NetworkFixture {
protected:
    void Connect() {
        channel = MakeChannel();
        ASSERT_TRUE(ConnectTo(channel, peer));
        // One second is four of the quarter-second frames used below.
        channel->SetHeartBeatInterval(1.0f);
    }
    // Steps n frames of a quarter second, then an empty frame that delivers the events.
    void Quarters(int n) {
        // A quarter has an exact binary form, so four of them add up to 1.0 with no rounding and
        // the heartbeat falls on a known frame.
        for (int i = 0; i < n; ++i) engine->Step(0.25f);
        engine->Step(0);
    }
    // The miss count carried by each event in order of delivery, which shows both how many misses
    // there were and where the count began again.
    std::vector<std::int32_t> MissCounts() const {
        std::vector<std::int32_t> out;
        for (const auto& s : seen)
            if (s.kind == Kind::MissHeartBeat) out.push_back(s.missCount);
        return out;
    }

    LoopbackPeer peer;
    std::shared_ptr<NetworkChannel> channel;
};

TEST_F(HeartBeatTest, AnIntervalWithoutAPacketAfterAHeartBeatIsAMiss) {
    Connect();
    helper->heartBeatText = "hb";
    // Three quarters make 0.75 s, just short of the interval; the next frame completes it.
    Quarters(3);
    EXPECT_EQ(helper->heartBeats, 0);
    Quarters(1);
    EXPECT_EQ(helper->heartBeats, 1);
    // The first heartbeat cannot be a miss, because no earlier one was waiting for an answer.
    EXPECT_TRUE(MissCounts().empty());
    auto sent = peer.Read(test::Frame("hb").size());
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, test::Frame("hb"));

    Quarters(4);
    // At the second interval the first heartbeat is still unanswered, which makes one miss. The
    // third interval makes it two.
    EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1}));
    Quarters(4);
    EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(channel->MissHeartBeatCount(), 2);
    EXPECT_TRUE(channel->Connected());  // closing is the helper's decision

    // Any packet answers: the count starts again.
    ASSERT_TRUE(peer.Write(test::Frame("pong")));
    // Frames of zero length deliver the packet without moving the heartbeat clock, so the counts
    // below stay exact.
    ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == 1; }, 0));
    EXPECT_EQ(channel->MissHeartBeatCount(), 0);
    Quarters(4);
    // The heartbeat at this interval finds the previous one answered, so nothing is added. The one
    // after it finds silence again and starts from 1.
    EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1, 2}));
    Quarters(4);
    EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1, 2, 1}));
}

TEST_F(HeartBeatTest, AHeartBeatThatDoesNotCountIsNeverMissed) {
    Connect();
    // The helper now reports its heartbeats as not counting, so no answer is expected for them.
    helper->heartBeatCounts = false;
    Quarters(16);
    // Sixteen quarters are four intervals, hence four heartbeats, and silence from the peer raises
    // no miss.
    EXPECT_EQ(helper->heartBeats, 4);
    EXPECT_TRUE(MissCounts().empty());
}

TEST_F(HeartBeatTest, IntervalZeroSwitchesItOff) {
    Connect();
    channel->SetHeartBeatInterval(0);
    Quarters(40);
    EXPECT_EQ(helper->heartBeats, 0);
    // After ten seconds of frames the clock has not moved: at interval zero it stands still rather
    // than running with nothing to trigger.
    EXPECT_EQ(channel->HeartBeatElapseSeconds(), 0);
}

TEST_F(HeartBeatTest, AReceivedPacketRestartsTheIntervalOnlyWhenAsked) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        // Both rounds share one fixture, so the events of the first must not count in the second.
        seen.clear();
        LoopbackPeer local;
        helper.reset();
        auto ch = network->GetNetworkChannel("test");
        // The name has to be free before MakeChannel can use it again, since a name in use is
        // refused.
        if (ch) network->DestroyNetworkChannel("test");
        channel = MakeChannel();
        ASSERT_TRUE(ConnectTo(channel, local));
        channel->SetHeartBeatInterval(1.0f);
        channel->SetResetHeartBeatElapseSecondsWhenReceivePacket(reset);
        Quarters(3);
        ASSERT_TRUE(local.Write(test::Frame("data")));
        ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == 1; }, 0));
        Quarters(3);
        // The packet arrives at 0.75 s and another 0.75 s follows. Without the reset the clock
        // passes 1 s and one heartbeat goes out; with it the clock has only reached 0.75 s.
        EXPECT_EQ(helper->heartBeats, reset ? 0 : 1);
    }
}

TEST_F(ChannelTest, CustomErrorDataFromTheHelperIsRaised) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    // Matches the length of "abc", so the helper attaches custom error data to that header.
    helper->customErrorLength = 3;
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(peer.Write(test::Frame("abc")));
    // Custom error data does not cost the packet: the body is still read and handled, and the
    // channel stays open.
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::CustomError) == 1 && handler->texts.size() == 1; }));
    EXPECT_EQ(First(Kind::CustomError)->customErrorData, Any("odd header"));
    EXPECT_EQ(First(Kind::CustomError)->channel, channel);
    EXPECT_TRUE(channel->Connected());
}

TEST_F(ChannelTest, ARefusedBodyIsAnErrorAndAnUnhandledPacketAWarning) {
    // Capturing has to begin before the frames arrive, as the warning is seen nowhere but in the
    // log.
    LogCapture log;
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    // The first frame is refused by the helper and the second has no handler. The third arriving
    // intact proves that both bodies were taken off the stream in full.
    ASSERT_TRUE(peer.Write(Join({test::Frame("refuse"), test::Frame("unhandled"), test::Frame("after")})));
    ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == 1 && CountOf(Kind::Error) == 1; }));
    EXPECT_EQ(handler->texts, std::vector<std::string>{"after"});
    EXPECT_EQ(First(Kind::Error)->code, NetworkErrorCode::DeserializePacketError);
    EXPECT_EQ(First(Kind::Error)->message, "refused body");
    bool warned = false;
    for (const auto& [level, message] : log.entries)
        warned |= level == LogLevel::Warning && message.find("no handler for packet id 99") != std::string::npos;
    EXPECT_TRUE(warned);
    // Headers and packets go back to the pool: two packets were made and given back.
    EXPECT_EQ(ReferencePool::UsingCount<TextPacket>(), 0);
    EXPECT_EQ(ReferencePool::UsingCount<TextHeader>(), 0);
}

TEST_F(ChannelTest, AHandlerThatClosesTheChannelStopsTheRestOfTheBatch) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    handler->onHandle = [&](const std::string&) { channel->Close(); };
    // A single write makes it likely that the three frames are waiting together when the first one
    // closes the channel.
    ASSERT_TRUE(peer.Write(Join({test::Frame("1"), test::Frame("2"), test::Frame("3")})));
    ASSERT_TRUE(StepUntil([&] { return CountOf(Kind::Closed) == 1; }));
    // Gives the second and third packet time to turn up if they had been kept.
    StepFor(std::chrono::milliseconds(20));
    EXPECT_EQ(handler->texts, std::vector<std::string>{"1"});
    EXPECT_EQ(CountOf(Kind::Closed), 1);
    EXPECT_TRUE(peer.ReadsEndOfStream());
}

TEST_F(ChannelTest, AHandlerThatThrowsLosesNoLaterPacket) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    // The handler notes the text before it calls this, which is why "boom" is in the list although
    // its handling failed.
    handler->onHandle = [](const std::string& text) {
        if (text == "boom") throw std::runtime_error("handler failed");
    };
    ASSERT_TRUE(peer.Write(Join({test::Frame("boom"), test::Frame("next"), test::Frame("last")})));
    ASSERT_TRUE(StepUntil([&] { return handler->texts.size() == 3; }));
    EXPECT_EQ(handler->texts, (std::vector<std::string>{"boom", "next", "last"}));
    EXPECT_TRUE(channel->Connected());
}

TEST_F(ChannelTest, ChannelsAreKeptByName) {
    auto a = MakeChannel("a");
    // The fixture's helper is replaced when the next channel is made, so the first is kept here
    // for the later checks.
    auto helperA = helper;
    EXPECT_EQ(helperA->initialized, 1);
    EXPECT_EQ(helperA->channel, a);
    auto b = MakeChannel("b");
    EXPECT_TRUE(network->HasNetworkChannel("a"));
    EXPECT_EQ(network->GetNetworkChannel("b"), b);
    EXPECT_EQ(network->GetNetworkChannel("c"), nullptr);
    EXPECT_EQ(network->NetworkChannelCount(), 2);
    EXPECT_EQ(network->GetAllNetworkChannels(), (std::vector<std::shared_ptr<NetworkChannel>>{a, b}));
    // Caught by hand rather than with EXPECT_THROW, because the message has to name the channel
    // that is in the way.
    try {
        network->CreateNetworkChannel("a", std::make_shared<test::TextHelper>());
        FAIL() << "a name in use was accepted";
    } catch (const FrameworkException& e) {
        EXPECT_NE(std::string(e.what()).find("'a'"), std::string::npos);
    }
    EXPECT_THROW(network->CreateNetworkChannel("n", nullptr), FrameworkException);

    EXPECT_TRUE(network->DestroyNetworkChannel("a"));
    // Destroying a channel shuts its helper down exactly once, and a second attempt on the same
    // name returns false.
    EXPECT_EQ(helperA->shutdowns, 1);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_FALSE(network->HasNetworkChannel("a"));
    EXPECT_FALSE(network->DestroyNetworkChannel("a"));
    // The caller may still hold a destroyed channel, but it can no longer be connected.
    EXPECT_THROW(a->Connect("127.0.0.1", 1), FrameworkException);
    EXPECT_EQ(network->NetworkChannelCount(), 1);
}

TEST_F(ChannelTest, DestroyingAConnectedChannelClosesItQuietly) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(network->DestroyNetworkChannel("test"));
    EXPECT_TRUE(peer.ReadsEndOfStream());
    StepFor(std::chrono::milliseconds(20));
    // The peer sees the connection end, but no closed event is raised: whoever destroyed the
    // channel already knows.
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Connected});
}

TEST_F(ChannelTest, MisuseIsRefused) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    EXPECT_THROW(channel->Connect("", 80), FrameworkException);
    EXPECT_THROW(channel->Connect("127.0.0.1", 0), FrameworkException);
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest values outside.
    EXPECT_THROW(channel->Connect("127.0.0.1", 65536), FrameworkException);
    EXPECT_THROW(channel->SetHeartBeatInterval(-1), FrameworkException);
    // NaN is neither less than nor greater than zero, so a plain test for negative values would
    // let it through.
    EXPECT_THROW(channel->SetHeartBeatInterval(std::nanf("")), FrameworkException);
    EXPECT_THROW(channel->SetConnectTimeout(0), FrameworkException);
    EXPECT_THROW(channel->SetConnectTimeout(std::numeric_limits<float>::infinity()), FrameworkException);
    EXPECT_THROW(channel->SetMaxFrameBytes(0), FrameworkException);
    EXPECT_THROW(channel->SetMaxSendQueueBytes(-5), FrameworkException);
    EXPECT_THROW(channel->RegisterHandler(std::make_shared<test::TextHandler>()), FrameworkException);

    channel->Connect("127.0.0.1", peer.Port());
    // A second Connect is refused while the first is still under way, and again below once it has
    // succeeded.
    EXPECT_THROW(channel->Connect("127.0.0.1", peer.Port()), FrameworkException);
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return channel->Connected(); }));
    EXPECT_THROW(channel->Connect("127.0.0.1", peer.Port()), FrameworkException);
}

TEST_F(ChannelTest, ClosingWhileConnectingRaisesNothing) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    channel->Connect("127.0.0.1", peer.Port());
    channel->Close();
    EXPECT_FALSE(channel->Connecting());
    // Leaves time for the abandoned attempt to finish; its outcome must not surface as an event.
    StepFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(seen.empty());
    channel->Close();  // closed already: nothing
}

TEST_F(ChannelTest, DestroyingTheManagerEndsEveryConnection) {
    LoopbackPeer peer;
    auto channel = MakeChannel();
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(channel->Send(Text("bye")));
    SceneObject::Destroy(network);
    // The destruction takes effect as the engine steps, so the channel is polled instead of
    // checked at once.
    ASSERT_TRUE(StepUntil([&] { return channel->IsDestroyed(); }));
    EXPECT_TRUE(peer.ReadsEndOfStream());
    EXPECT_EQ(helper->shutdowns, 1);
}

TEST_F(ChannelTest, EventsArriveOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    // Subscribed before the connection is made, so that the connected event is among those noted.
    events->Subscribe(NetworkConnectedEventArgs::EventId(),
                      [&](auto, auto) { threads.push_back(std::this_thread::get_id()); });
    LoopbackPeer peer;
    auto channel = MakeChannel();
    handler->onHandle = [&](const std::string&) { threads.push_back(std::this_thread::get_id()); };
    ASSERT_TRUE(ConnectTo(channel, peer));
    ASSERT_TRUE(peer.Write(test::Frame("x")));
    // Two entries are expected, one from the connected event and one from the packet handler.
    ASSERT_TRUE(StepUntil([&] { return threads.size() == 2; }));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread, mainThread}));
}

}  // namespace
}  // namespace vornel::fw
