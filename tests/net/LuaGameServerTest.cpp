/*
 * Runs the development server on a loopback port and talks to it in two ways: from a Lua script
 * through the real channel and helper, and from a bare socket that breaks the framing. The fixture
 * starts the server after the Lua host and stops it before the host goes down. The script leaves
 * its results in Lua globals, which the C++ side polls while it steps the engine and then compares
 * with the server's own counters. The last two tests use GameServer alone, without an engine.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "src/net/GameServer.h"
#include "tests/net/NetFixture.h"

namespace vornel::game {
namespace {

// A script runs the whole exchange against the development server: it creates the channel, connects,
// sends through SendMessage, reads through "NetMsg" and keeps the heartbeat going.
class LuaGameServerTest : public test::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        std::string error;
        // Port 0 lets the system pick a free port, so parallel runs do not collide; server.Port()
        // tells which one it was.
        ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    }
    void TearDown() override {
        server.Stop();
        NetFixture::TearDown();
    }

    GameServer server{CryptUtility::NetMsgPassWord};
};

TEST_F(LuaGameServerTest, AScriptExchangesMessagesAndKeepsTheHeartBeat) {
    // Set as a Lua global first, because the script below connects to it.
    Run("port = " + std::to_string(server.Port()));
    // NetMsg sorts incoming texts into heartbeat answers and echoes. The handler is subscribed
    // before Connect so that the connected event cannot be missed, and it compares channels
    // because the event is shared by the whole manager. The two hellos take different routes, the
    // channel's own method and the extension function, and should end up the same on the wire.
    Run(R"(
        local json = require("rapidjson")
        echoes, beats, connected = {}, 0, 0
        function NetMsg(text)
            local m = assert(json.decode(text))
            if m.cmd == "heartbeat" then beats = beats + 1 else echoes[#echoes + 1] = m end
        end
        function SendHeartBeat() channel:SendMessage(json.encode({cmd = "heartbeat"})) end
        local function onConnected(sender, e)
            if not rawequal(e.NetworkChannel, channel) then return end
            connected = connected + 1
            channel:SendMessage(json.encode({cmd = "hello", n = 1}))
            NetworkChannelExtension.SendMessage(channel, json.encode({cmd = "hello", n = 2}))
        end
        assert(ClientApp.Event:Subscribe(NetworkConnectedEventArgs.EventId, onConnected))
        channel = ClientApp.Network:CreateNetworkChannel("game", NetworkChannelHelper())
        assert(channel.Helper.PacketHeaderLength == 4 and rawequal(channel.Helper.m_NetworkChannel, channel))
        channel.HeartBeatInterval = 0.5
        channel:Connect("127.0.0.1", port)
    )");
    // Ten frames of 0.05 s make up one heartbeat interval of 0.5 s, so three beats take about
    // thirty frames. On failure the message shows how far the exchange got on both sides.
    ASSERT_TRUE(StepUntil([&] { return Run("return #echoes == 2 and beats >= 3")[0].AsBool(); }, 0.05f))
        << Run("return string.format('echoes %d beats %d connected %d channel %s', #echoes, beats, connected, "
               "tostring(channel.Connected))")[0]
               .AsString()
        << " events " << seen.size() << " server " << server.ConnectionCount() << "/" << server.MessageCount();
    // The echoes must come back in sending order. Equal packet counts mean that the server has
    // answered each hello and heartbeat sent so far.
    Run(R"(
        assert(connected == 1)
        assert(echoes[1].cmd == "hello" and echoes[1].n == 1 and echoes[2].n == 2)
        assert(channel.Connected and channel.MissHeartBeatCount == 0)
        assert(channel.SentPacketCount == channel.ReceivedPacketCount)
    )");
    // Heartbeats have a counter of their own, so only the two hellos count as messages.
    EXPECT_EQ(server.MessageCount(), 2);
    EXPECT_GE(server.HeartBeatCount(), 3);
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_FALSE(ErrorLogged());
    Run(R"(ClientApp.Network:DestroyNetworkChannel("game"))");
}

TEST_F(LuaGameServerTest, TheServerEndsAConnectionThatSendsABadFrame) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // With this limit a server that keeps the connection open makes recv return -1 after five
    // seconds, which fails the test instead of hanging it.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // 17 is not a multiple of the 16-byte block. No body follows, so the server has to decide from
    // the header alone.
    const std::uint8_t header[] = {0, 0, 0, 17};
    ASSERT_EQ(::send(fd, header, sizeof header, MSG_NOSIGNAL), 4);
    std::uint8_t b = 0;
    EXPECT_EQ(::recv(fd, &b, 1, 0), 0);  // end of stream
    ::close(fd);
}

TEST(GameServerTest, RecognisesTheHeartBeat) {
    // The cmd member decides: other members and spacing do not matter, but its case does, and an
    // array or bare text does not qualify.
    EXPECT_TRUE(GameServer::IsHeartBeat(R"({"cmd":"heartbeat"})"));
    EXPECT_TRUE(GameServer::IsHeartBeat(R"({ "seq": 4, "cmd": "heartbeat" })"));
    EXPECT_FALSE(GameServer::IsHeartBeat(R"({"cmd":"Heartbeat"})"));
    EXPECT_FALSE(GameServer::IsHeartBeat(R"(["heartbeat"])"));
    EXPECT_FALSE(GameServer::IsHeartBeat("heartbeat"));
    EXPECT_EQ(GameServer::HeartBeatAnswer(42), R"({"cmd":"heartbeat","time":42})");
}

TEST(GameServerTest, StartsOnAFreePortAndStops) {
    GameServer server(CryptUtility::kDefaultKey);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    EXPECT_GT(server.Port(), 0);
    GameServer other(CryptUtility::kDefaultKey);
    // The first server still holds the port, so a second listener on it has to fail and say where.
    EXPECT_FALSE(other.Start("127.0.0.1", server.Port(), error));
    EXPECT_NE(error.find("cannot listen on 127.0.0.1:"), std::string::npos);
    EXPECT_FALSE(other.Start("not an address", 0, error));
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(server.Port(), 0);
}

}  // namespace
}  // namespace vornel::game
