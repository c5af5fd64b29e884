/*
 * Lua scripts use the fixture's own event component and network manager as globals here, and C++
 * plays the other end of the socket. A test alternates script chunks with C++ waits: a chunk
 * subscribes or starts something, the engine is stepped until the fixture has recorded the
 * resulting event, and the next chunk checks what the script's handlers put in the got table. A
 * script error leaves Run as a LuaError, which ErrorOf turns into text for the misuse test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/network/NetworkFixture.h"

namespace vornel::fw {
namespace {

// Scripts subscribe to framework events on the event component and drive channels by the members' names.
class LuaNetworkTest : public test::NetworkFixture {
protected:
    // The base goes first because it creates the events and network objects that are exposed here.
    void SetUp() override {
        NetworkFixture::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("events", Any(events));
        lua->SetGlobal("network", Any(network));
        lua->DoString("got = {}", "setup");
    }
    // The Lua state is released last, so a script function still subscribed when a test ends, such
    // as onConnected, has its state during the base teardown. A test may get here with no channel
    // named "lua", so the destroy call has to cope with an unknown name.
    void TearDown() override {
        network->DestroyNetworkChannel("lua");
        NetworkFixture::TearDown();
        lua.reset();
    }

    void Run(const std::string& code) { lua->DoString(code, "test"); }
    // The placeholder for a chunk that raised nothing contains none of the expected phrases, so
    // the find in the test then fails.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::LuaError& e) {
            return e.Message();
        }
        return "<no error>";
    }
    Any Global(const std::string& name) { return lua->GetGlobal(name); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaNetworkTest, ScriptsSubscribeToEventsWithTheSenderAndTheRecord) {
    test::LoopbackPeer peer;
    helper = std::make_shared<test::TextHelper>();
    lua->SetGlobal("helper", Any(std::static_pointer_cast<PacketHelper>(helper)));
    lua->SetGlobal("port", Any(peer.Port()));
    Run(R"(
        function onConnected(sender, e)
            got[#got + 1] = {sender = sender, name = e.NetworkChannel.Name, kind = "connected"}
        end
        function onError(sender, e)
            got[#got + 1] = {kind = "error", code = e.ErrorCode, message = e.ErrorMessage}
        end
        assert(events:Subscribe(NetworkConnectedEventArgs.EventId, onConnected))
        assert(not events:Subscribe(NetworkConnectedEventArgs.EventId, onConnected))  -- kept once
        assert(events:Subscribe(NetworkErrorEventArgs.EventId, onError))
        channel = network:CreateNetworkChannel("lua", helper)
        assert(channel.Name == "lua" and not channel.Connected and network:HasNetworkChannel("lua"))
        assert(rawequal(network:GetNetworkChannel("lua"), channel) and network.NetworkChannelCount == 1)
        channel.HeartBeatInterval = 0
        channel.ConnectTimeout = 2.5
        channel.ResetHeartBeatElapseSecondsWhenReceivePacket = true
        channel:Connect("127.0.0.1", port)
    )");
    ASSERT_TRUE(peer.Accept());
    // Both the fixture and the script subscribe to this event. The condition is checked between
    // steps, and the next chunk expects the script's handler to have run by then.
    ASSERT_TRUE(StepUntil([&] { return CountOf(test::SeenEvent::Kind::Connected) == 1; }));
    Run(R"(
        assert(#got == 1, #got)
        assert(got[1].kind == "connected" and got[1].name == "lua" and rawequal(got[1].sender, network))
        assert(channel.Connected and channel.ConnectTimeout == 2.5)
        assert(channel.ResetHeartBeatElapseSecondsWhenReceivePacket)
        assert(channel.SentPacketCount == 0 and channel.ReceivedPacketCount == 0 and channel.MissHeartBeatCount == 0)
        assert(not channel:Send(nil))
    )");
    // Send(nil) returned false in the script, but its error event is only seen after stepping.
    ASSERT_TRUE(StepUntil([&] { return CountOf(test::SeenEvent::Kind::Error) == 1; }));
    Run(R"(
        assert(got[2].kind == "error" and got[2].code == NetworkErrorCode.SerializeError, tostring(got[2].code))
        assert(got[2].message == "the packet to send is null")
        assert(events:Unsubscribe(NetworkErrorEventArgs.EventId, onError))
        assert(not events:Unsubscribe(NetworkErrorEventArgs.EventId, onError))
        assert(not channel:Send(nil))
    )");
    // The fixture's second error proves the event was delivered, so a got table still at two
    // entries shows that Unsubscribe worked.
    ASSERT_TRUE(StepUntil([&] { return CountOf(test::SeenEvent::Kind::Error) == 2; }));
    Run("assert(#got == 2)");
}

TEST_F(LuaNetworkTest, ASubscriptionThePoolDroppedNoLongerCounts) {
    Run(R"(
        function f() end
        assert(events:Subscribe(1234, f))
    )");
    events->Pool().Shutdown();  // drops every subscription
    // The pool was emptied without the script unsubscribing, so Subscribe must accept f again
    // instead of treating it as a duplicate.
    Run(R"(
        assert(events:Subscribe(1234, f), "a dropped subscription still counted")
        assert(events:Unsubscribe(1234, f) and not events:Unsubscribe(1234, f))
    )");
    EXPECT_EQ(events->Count(1234), 0);
}

TEST_F(LuaNetworkTest, MisuseRaisesErrorsNamingTheProblem) {
    helper = std::make_shared<test::TextHelper>();
    lua->SetGlobal("helper", Any(std::static_pointer_cast<PacketHelper>(helper)));
    Run(R"(channel = network:CreateNetworkChannel("lua", helper))");
    EXPECT_NE(ErrorOf(R"(network:CreateNetworkChannel("lua", helper))").find("Already exist network channel 'lua'"),
              std::string::npos);
    EXPECT_NE(ErrorOf("channel.HeartBeatInterval = -1").find("HeartBeatInterval must be 0 or a positive number"),
              std::string::npos);
    EXPECT_NE(ErrorOf("channel.Connected = true").find("read-only"), std::string::npos);
    EXPECT_NE(ErrorOf(R"(channel:Connect("127.0.0.1", 70000))").find("outside 1..65535"), std::string::npos);
    Run(R"(
        assert(network:DestroyNetworkChannel("lua"))
        assert(network:GetNetworkChannel("lua") == nil)
    )");
    // The script's global still refers to the destroyed channel, and using it must raise an error.
    EXPECT_NE(ErrorOf(R"(channel:Connect("127.0.0.1", 80))").find("destroyed"), std::string::npos);
}

}  // namespace
}  // namespace vornel::fw
