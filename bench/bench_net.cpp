// The game-server channel on loopback, against the same work done without it, in the same run:
//  - round trips of 1 KiB messages through the channel, its helper and the Lua global "NetMsg" (which sends
//    the next message with SendMessage), against a blocking Asio client exchanging plain frames of the same
//    size with the same echo server, without encryption or Lua;
//  - frames made by SendMessage against CryptUtility::AESEncrypt alone on the same texts, on a channel that is
//    not connected (SendMessage makes the frame and drops it) and on one connected to a server that reads
//    everything.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkComponent.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/lua/LuaComponent.h"
#include "src/net/NetTypes.h"
#include "src/net/NetworkChannelExtension.h"
#include "src/net/NetworkChannelHelper.h"

namespace {

using asio::ip::tcp;
using vornel::Any;
using vornel::Bytes;
using namespace vornel;

// A loopback server on a thread of its own that echoes (or, with echo off, swallows) every byte.
class LoopbackServer {
public:
    explicit LoopbackServer(bool echo)
        : echo_(echo), acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~LoopbackServer() {
        io_.stop();
        thread_.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }

private:
    struct Session : std::enable_shared_from_this<Session> {
        Session(tcp::socket s, bool e) : socket(std::move(s)), echo(e) {}
        void Read() {
            socket.async_read_some(asio::buffer(buffer),
                                   [self = shared_from_this()](std::error_code ec, std::size_t n) {
                                       if (ec) return;
                                       if (!self->echo) return self->Read();
                                       asio::async_write(self->socket, asio::buffer(self->buffer.data(), n),
                                                         [self](std::error_code e, std::size_t) {
                                                             if (!e) self->Read();
                                                         });
                                   });
        }
        tcp::socket socket;
        bool echo;
        std::array<std::uint8_t, 65536> buffer{};
    };

    void Accept() {
        acceptor_.async_accept([this](std::error_code ec, tcp::socket socket) {
            if (ec) return;
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket), echo_)->Read();
            Accept();
        });
    }

    bool echo_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

// The runtime's pieces a channel needs: an engine, the framework's event pool, the network manager and the
// Lua host, with the registry filled.
class Client {
public:
    Client() {
        static const bool once = [] {
            game::RegisterNetTypes();
            EngineLog::SetSink([](const std::string&, const std::string&, LogType) {});
            return true;
        }();
        (void)once;
        engine_ = std::make_unique<Engine>();
        engine_->Start();
        root_ = SceneObject::Create("Framework");
        root_->AddComponent<fw::BaseComponent>();
        root_->AddComponent<fw::EventComponent>();
        network = root_->AddComponent<fw::NetworkComponent>();
        lua = root_->AddComponent<game::LuaComponent>();
        game::ClientApp::FillRegistry();
        engine_->Step(0);
        channel = network->CreateNetworkChannel("game", std::make_shared<game::NetworkChannelHelper>());
        channel->SetHeartBeatInterval(0);
    }
    ~Client() {
        channel.reset();
        engine_.reset();
        game::ClientApp::ResetStatics();
    }

    bool Connect(int port) {
        channel->Connect("127.0.0.1", port);
        for (int i = 0; i < 100000 && !channel->Connected(); ++i) {
            engine_->Step(0);
            std::this_thread::yield();
        }
        return channel->Connected();
    }
    void Step() { engine_->Step(0); }

    std::shared_ptr<fw::NetworkComponent> network;
    std::shared_ptr<game::LuaComponent> lua;
    std::shared_ptr<fw::NetworkChannel> channel;

private:
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<SceneObject> root_;
};

std::string Text(std::size_t n) {
    std::string t = "{\"cmd\":\"move\",\"data\":\"";
    while (t.size() + 2 < n) t.push_back(static_cast<char>('a' + t.size() % 26));
    t += "\"}";
    return t;
}

void BM_RoundTrip_ChannelLua(benchmark::State& state) {
    LoopbackServer server(true);
    Client client;
    if (!client.Connect(server.Port())) {
        state.SkipWithError("no connection");
        return;
    }
    auto* L = client.lua->Env();
    L->SetGlobal("channel", Any(client.channel));
    L->SetGlobal("text", Any(Text(1024)));
    L->DoString("count = 0; function NetMsg(t) count = count + 1; channel:SendMessage(t) end", "bench");
    auto globals = L->Globals();
    L->DoString("channel:SendMessage(text)", "bench");
    std::int64_t expected = 0;
    for (auto _ : state) {
        ++expected;
        while (globals.RawGet("count").AsInt() < expected) client.Step();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RoundTrip_RawAsio(benchmark::State& state) {
    LoopbackServer server(true);
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.Port())));
    socket.set_option(tcp::no_delay(true));
    // A frame of the same size as the channel's: 4 length bytes and the 1 KiB text padded to its block.
    const std::string text = Text(1024);
    Bytes frame(4 + (text.size() / 16 + 1) * 16, 'p');
    Bytes in(frame.size());
    for (auto _ : state) {
        asio::write(socket, asio::buffer(frame));
        asio::read(socket, asio::buffer(in));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["round_trips_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SendMessage_NotConnected(benchmark::State& state) {
    Client client;
    const std::string text = Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) game::NetworkChannelExtension::SendMessage(client.channel, text);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_SendMessage_Connected(benchmark::State& state) {
    LoopbackServer server(false);
    Client client;
    if (!client.Connect(server.Port())) {
        state.SkipWithError("no connection");
        return;
    }
    client.channel->SetMaxSendQueueBytes(std::int64_t{1} << 40);
    const std::string text = Text(static_cast<std::size_t>(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) {
        game::NetworkChannelExtension::SendMessage(client.channel, text);
        // Let the queue drain now and then, as frames would.
        if (++n % 256 == 0) {
            state.PauseTiming();
            while (client.channel->SendQueueBytes() > 0) std::this_thread::yield();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_AESEncrypt_SameText(benchmark::State& state) {
    const std::string text = Text(static_cast<std::size_t>(state.range(0)));
    const std::string key = game::CryptUtility::NetMsgPassWord;
    for (auto _ : state) benchmark::DoNotOptimize(game::CryptUtility::AESEncrypt(text, key));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_RoundTrip_ChannelLua)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RoundTrip_RawAsio)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SendMessage_NotConnected)->Arg(64)->Arg(1000)->Arg(1024)->Arg(16384);
BENCHMARK(BM_SendMessage_Connected)->Arg(64)->Arg(1000)->Arg(1024)->Arg(16384);
BENCHMARK(BM_AESEncrypt_SameText)->Arg(64)->Arg(1000)->Arg(1024)->Arg(16384);

BENCHMARK_MAIN();
