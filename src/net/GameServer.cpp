/*
 * Accepts TCP clients and answers their encrypted frames on one background thread. Start binds the
 * port, queues the first accept and launches the thread that runs the io_context. Each accepted
 * socket becomes a Session, which loops through ReadHeader, ReadBody and Answer while its replies
 * leave through a queue of their own. The session set and the sockets are used on the server
 * thread without locks, so Stop posts its closing work there and then joins. The port and the
 * counters are atomic because other threads read them.
 */
#include "src/net/GameServer.h"

#include <rapidjson/document.h>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "platform/core/Any.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/net/NetworkChannelExtension.h"
#include "src/net/NetworkChannelHelper.h"
#include "src/net/PacketFormatError.h"

namespace vornel::game {

using asio::ip::tcp;

namespace {

// Wall clock rather than steady clock, as the value sent to clients counts from 1970.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct GameServer::Impl {
    class Session;

    Impl(std::string k, std::int32_t max) : key(std::move(k)), maxFrameBytes(max) {}

    void Log(const std::string& line) {
        if (log) log(line);
    }
    void Accept();

    const std::string key;
    const std::int32_t maxFrameBytes;
    LogFunction log;
    asio::io_context io{1};
    // Declared after io so that it is destroyed before the context it is registered with.
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::set<std::shared_ptr<Session>> sessions;  // server thread only
    std::atomic<int> port{0};
    std::atomic<std::int64_t> connections{0};
    std::atomic<std::int64_t> messages{0};
    std::atomic<std::int64_t> heartBeats{0};
};

// One client connection: reads frames, answers each, writes in order.
class GameServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket socket) : server_(server), socket_(std::move(socket)) {}

    void Start() {
        std::error_code ignored;
        // Turns off Nagle's algorithm, so small answers go out without being held back.
        socket_.set_option(tcp::no_delay(true), ignored);
        // If the client has already gone, this yields the default endpoint and the session still
        // starts; its first read then reports the error.
        auto ep = socket_.remote_endpoint(ignored);
        peer_ = ep.address().to_string() + ":" + std::to_string(ep.port());
        server_.Log("game server: connection from " + peer_);
        ReadHeader();
    }

    // Closing aborts the pending operations, whose handlers then reach End with an error. That
    // repeats Close and the erase, so both have to tolerate being run twice.
    void Close() {
        std::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

private:
    void End(const std::string& why) {
        if (!why.empty()) server_.Log("game server: " + peer_ + ": " + why);
        Close();
        // Drops the set's reference. The handler that called End still holds its own, so the
        // session lives until that handler returns.
        server_.sessions.erase(shared_from_this());
    }

    void ReadHeader() {
        // Completes only when all four header bytes are in or the read fails. The captured self
        // keeps the session and its buffers alive meanwhile.
        asio::async_read(socket_, asio::buffer(header_),
                         [self = shared_from_this()](const std::error_code& ec, std::size_t) {
                             if (ec) {
                                 self->End(ec == asio::error::eof ? "closed" : ec.message());
                                 return;
                             }
                             self->ReadBody();
                         });
    }

    void ReadBody() {
        const std::int32_t length = NetworkChannelHelper::ReadLength(header_);
        try {
            // The length comes from the client, so it is checked here and against the limit below
            // before any memory is sized by it.
            NetworkChannelHelper::CheckLength(length);
        } catch (const PacketFormatError& e) {
            End(e.what());
            return;
        }
        if (length > server_.maxFrameBytes) {
            End("packet length " + std::to_string(length) + " exceeds the limit");
            return;
        }
        body_.assign(static_cast<std::size_t>(length), 0);
        asio::async_read(socket_, asio::buffer(body_),
                         [self = shared_from_this()](const std::error_code& ec, std::size_t) {
                             if (ec) {
                                 self->End(ec == asio::error::eof ? "closed in the middle of a frame" : ec.message());
                                 return;
                             }
                             self->Answer();
                         });
    }

    void Answer() {
        std::string text;
        try {
            text = NetworkChannelHelper::DecodeBody(body_, server_.key);
        } catch (const CryptError& e) {
            End(std::string("a body that does not decrypt: ") + e.what());
            return;
        }
        Bytes frame;
        if (IsHeartBeat(text)) {
            ++server_.heartBeats;
            frame = NetworkChannelExtension::EncodeFrame(HeartBeatAnswer(NowMs()), server_.key);
        } else {
            ++server_.messages;
            // The echo reuses the bytes received instead of encrypting the text again: a 4-byte
            // header and a 16-byte body go back as the same 20 bytes.
            frame.reserve(header_.size() + body_.size());
            frame.insert(frame.end(), header_.begin(), header_.end());
            frame.insert(frame.end(), body_.begin(), body_.end());
        }
        Queue(std::move(frame));
        // The next frame is read without waiting for the answer to be sent; Queue keeps the
        // answers in order.
        ReadHeader();
    }

    void Queue(Bytes frame) {
        out_.push_back(std::move(frame));
        // The frame being written stays in the deque, so a size of 1 means that nothing is in
        // flight. A second frame queued during a write makes the size 2 and waits for the handler
        // in Write, since two overlapping async_write calls on one socket could mix their bytes.
        if (out_.size() == 1) Write();
    }

    void Write() {
        // The buffer only points at the front frame. Adding to the back of a deque does not move
        // it, so Queue may run while this write is pending.
        asio::async_write(socket_, asio::buffer(out_.front()),
                          [self = shared_from_this()](const std::error_code& ec, std::size_t) {
                              if (ec) {
                                  self->End(ec.message());
                                  return;
                              }
                              // Popped only now because the write needed the bytes until it
                              // completed.
                              self->out_.pop_front();
                              if (!self->out_.empty()) self->Write();
                          });
    }

    Impl& server_;
    tcp::socket socket_;
    std::string peer_;
    std::array<std::uint8_t, 4> header_{};
    Bytes body_;
    std::deque<Bytes> out_;
};

void GameServer::Impl::Accept() {
    acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
        if (ec) {
            if (ec != asio::error::operation_aborted) Log("game server: accept failed: " + ec.message());
            // A closed acceptor ends the chain, which lets the io_context run out of work. Other
            // errors are logged and accepting goes on.
            if (!acceptor.is_open()) return;
        } else {
            ++connections;
            auto session = std::make_shared<Session>(*this, std::move(socket));
            // The set lets Stop reach the open sessions; the pending handlers hold references as
            // well.
            sessions.insert(session);
            session->Start();
        }
        // Each completion starts the next accept, so one is outstanding at a time.
        Accept();
    });
}

GameServer::GameServer(std::string key, std::int32_t maxFrameBytes)
    : impl_(std::make_unique<Impl>(std::move(key), maxFrameBytes)) {}

GameServer::~GameServer() { Stop(); }

void GameServer::SetLog(LogFunction log) { impl_->log = std::move(log); }

bool GameServer::Start(const std::string& host, int port, std::string& error) {
    if (Running()) {
        error = "the game server runs already";
        return false;
    }
    Impl& s = *impl_;
    try {
        const auto address = asio::ip::make_address(host);
        // After an earlier Stop the context is in its stopped state, and run would return at once
        // without this.
        s.io.restart();
        s.acceptor = tcp::acceptor(s.io);
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        s.acceptor.open(endpoint.protocol());
        s.acceptor.set_option(tcp::acceptor::reuse_address(true));
        s.acceptor.bind(endpoint);
        s.acceptor.listen();
        // Asks the socket rather than copying the argument, since port 0 lets the system choose.
        s.port = s.acceptor.local_endpoint().port();
    } catch (const std::exception& e) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + e.what();
        std::error_code ignored;
        s.acceptor.close(ignored);
        return false;
    }
    // Queued before the thread starts, because run returns immediately when there is no work.
    s.Accept();
    s.thread = std::thread([&s] {
        // An exception from a handler leaves run. It is logged and run is entered again, so the
        // other connections go on; a normal return means that no work is left.
        for (;;) {
            try {
                s.io.run();
                return;
            } catch (const std::exception& e) {
                s.Log(std::string("game server: ") + e.what());
            }
        }
    });
    return true;
}

void GameServer::Stop() {
    Impl& s = *impl_;
    if (!s.thread.joinable()) return;
    asio::post(s.io, [&s] {
        std::error_code ignored;
        s.acceptor.close(ignored);
        // Close is used rather than End, which would erase from the set during this loop.
        for (const auto& session : s.sessions) session->Close();
        s.sessions.clear();
    });
    // Returns once run has no work left, so the aborted handlers have finished before Stop goes
    // on.
    s.thread.join();
    s.port = 0;
}

// The thread stays joinable from a successful Start until Stop joins it.
bool GameServer::Running() const { return impl_->thread.joinable(); }

int GameServer::Port() const { return impl_->port; }

// Neither Start nor Stop resets the counters, so they add up over restarts.
std::int64_t GameServer::ConnectionCount() const { return impl_->connections; }

std::int64_t GameServer::MessageCount() const { return impl_->messages; }

std::int64_t GameServer::HeartBeatCount() const { return impl_->heartBeats; }

bool GameServer::IsHeartBeat(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    // Text that is not a JSON object is no heartbeat, so Answer echoes it as an ordinary message.
    if (doc.HasParseError() || !doc.IsObject()) return false;
    // Checked first because rapidjson's operator[] asserts on a missing member.
    if (!doc.HasMember("cmd")) return false;
    const rapidjson::Value& cmd = doc["cmd"];
    // Other members do not matter: {"cmd":"heartbeat","id":3} is a heartbeat, {"cmd":3} is not.
    return cmd.IsString() && std::string_view(cmd.GetString(), cmd.GetStringLength()) == "heartbeat";
}

std::string GameServer::HeartBeatAnswer(std::int64_t timeMs) {
    return "{\"cmd\":\"heartbeat\",\"time\":" + std::to_string(timeMs) + "}";
}

}  // namespace vornel::game
