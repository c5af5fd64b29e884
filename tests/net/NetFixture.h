/*
 * Gives the game's network tests a Lua host engine with a network manager, and keeps a record of
 * the network events it delivers. SetUp resets the shared settings and keys, starts the host and
 * subscribes a recorder for five kinds of event; each delivery then adds an entry to one list.
 * Tests start something on a channel, step the engine until a condition holds, and query that
 * list. The engine moves only when a helper steps it, so a test that merely waits sees no events.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkClosedEventArgs.h"
#include "platform/framework/network/NetworkComponent.h"
#include "platform/framework/network/NetworkConnectedEventArgs.h"
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"
#include "platform/framework/network/NetworkErrorEventArgs.h"
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/net/NetTypes.h"
#include "src/net/NetworkChannelExtension.h"
#include "src/net/NetworkChannelHelper.h"
#include "tests/lua/LuaHostFixture.h"
#include "tests/network/LoopbackPeer.h"

namespace vornel::game::test {

using ::vornel::test::LoopbackPeer;

// What a C++ subscriber saw of one delivered network event.
struct NetEvent {
    enum class Kind { Connected, Closed, MissHeartBeat, Error, CustomError };
    Kind kind;
    std::shared_ptr<fw::NetworkChannel> channel;
    std::int32_t missCount = 0;
    // Filled in for Error events only, as missCount is for MissHeartBeat. Other kinds keep these
    // defaults, so check the kind before reading them.
    fw::NetworkErrorCode code = fw::NetworkErrorCode::ConnectError;
    std::string message;
};

// The Lua host's stepped engine with the network manager added and its events recorded.
class NetFixture : public LuaHostFixture {
protected:
    void SetUp() override {
        RegisterNetTypes();
        // Settings and keys are process-wide, so they are reset before the host starts and once
        // more in TearDown, which keeps a changed key out of the next test.
        RuntimeConfig::Current().Reset();
        CryptUtility::ResetKeys();
        LuaHostFixture::SetUp();
        // The subscriptions have to follow the base SetUp, because they need the event component
        // of the started host.
        auto events = ClientApp::Event.Lock();
        Record<fw::NetworkConnectedEventArgs>(*events, NetEvent::Kind::Connected);
        Record<fw::NetworkClosedEventArgs>(*events, NetEvent::Kind::Closed);
        Record<fw::NetworkMissHeartBeatEventArgs>(*events, NetEvent::Kind::MissHeartBeat);
        Record<fw::NetworkErrorEventArgs>(*events, NetEvent::Kind::Error);
        Record<fw::NetworkCustomErrorEventArgs>(*events, NetEvent::Kind::CustomError);
    }
    void TearDown() override {
        // The entries own references to channels, so they are dropped before the host is taken
        // down.
        seen.clear();
        LuaHostFixture::TearDown();
        RuntimeConfig::Current().Reset();
        CryptUtility::ResetKeys();
    }
    void AddComponents() override {
        LuaHostFixture::AddComponents();
        network = root->AddComponent<fw::NetworkComponent>();
    }

    // A channel served by a new game helper, its heartbeat off unless a test turns it on.
    std::shared_ptr<fw::NetworkChannel> MakeChannel(const std::string& name = "game") {
        auto channel = network->CreateNetworkChannel(name, std::make_shared<NetworkChannelHelper>());
        channel->SetHeartBeatInterval(0);
        return channel;
    }
    bool ConnectTo(const std::shared_ptr<fw::NetworkChannel>& channel, LoopbackPeer& peer) {
        // Connect only starts the attempt. The peer accepts it, and the channel is then stepped
        // until it reports the connection; a failure of either half gives false.
        channel->Connect("127.0.0.1", peer.Port());
        if (!peer.Accept()) return false;
        return StepUntil([&] { return channel->Connected(); });
    }

    // Steps frames of dt until the condition holds; false when it still fails after 5 s of real time.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.001f) {
        // The limit is in real time and has nothing to do with dt, which is the time the engine is
        // told has passed. A condition that already holds returns without a single step.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->Step(dt);
            // Hands real time to the sockets between frames; without it the loop would spin
            // through frames while the data is still on its way.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    void StepFor(std::chrono::milliseconds span) {
        // Runs for a stretch of real time, so the number of frames varies. Useful for showing that
        // nothing further happens.
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            engine->Step(0.001f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    int CountOf(NetEvent::Kind kind, const std::shared_ptr<fw::NetworkChannel>& channel = nullptr) const {
        int n = 0;
        for (const auto& s : seen)
            if (s.kind == kind && (!channel || s.channel == channel)) ++n;
        return n;
    }
    const NetEvent* First(NetEvent::Kind kind) const {
        for (const auto& s : seen)
            if (s.kind == kind) return &s;
        return nullptr;
    }
    bool ErrorLogged() const {
        for (const auto& e : logs)
            if (e.type == LogType::Error || e.type == LogType::Exception) return true;
        return false;
    }

    // The frame of a text as the server sends it.
    static Bytes FrameOf(const std::string& text) {
        // Uses the key in force at the time of the call, so a test that changes the key changes
        // later frames too.
        return NetworkChannelExtension::EncodeFrame(text, CryptUtility::NetMsgPassWord);
    }

    std::shared_ptr<fw::NetworkComponent> network;
    std::vector<NetEvent> seen;

private:
    // Subscribes under E's own event id, and that pairing is what the unchecked cast below relies
    // on. The callback keeps a bare pointer to the fixture, so the host must be gone before the
    // fixture is, which TearDown sees to.
    template <class E>
    void Record(fw::EventComponent& events, NetEvent::Kind kind) {
        events.Subscribe(E::EventId(), [this, kind](std::shared_ptr<Object>, std::shared_ptr<fw::GameEventArgs> e) {
            auto r = std::static_pointer_cast<E>(e);
            NetEvent s{kind, r->NetworkChannel};
            // Decided at compile time, because the other event types need not have these members.
            // A custom error is recorded without its data.
            if constexpr (std::is_same_v<E, fw::NetworkMissHeartBeatEventArgs>) s.missCount = r->MissCount;
            if constexpr (std::is_same_v<E, fw::NetworkErrorEventArgs>) {
                s.code = r->ErrorCode;
                s.message = r->ErrorMessage;
            }
            seen.push_back(std::move(s));
        });
    }
};

}  // namespace vornel::game::test
