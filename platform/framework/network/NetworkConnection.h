#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "platform/framework/network/NetworkReport.h"

namespace vornel::fw {

class PacketHelper;
class PacketStream;

// One connection attempt of a network channel, from the connect to the close, living on the network
// thread. The channel (main thread) starts it, queues outgoing bytes with Enqueue and takes what happened
// with TakeResults; everything else runs in handlers on the network thread, which never call Lua and never
// touch the channel. Once it has failed, been closed by its peer or been closed by its owner, it does no
// more I/O.
class NetworkConnection : public std::enable_shared_from_this<NetworkConnection> {
public:
    struct Settings {
        std::string host;
        int port = 0;
        float connectTimeout = 0;  // seconds, resolving included
        std::int32_t headerLength = 0;
        std::int32_t maxFrameBytes = 0;  // the largest body a header may announce
    };

    using Result = NetworkReport;

    enum class EnqueueStatus : std::uint8_t { Queued, SerializeFailed, QueueFull };
    // Appends a packet's bytes to the stream it is given; false or an exception refuses the packet.
    using Serializer = std::function<bool(const std::shared_ptr<PacketStream>& destination)>;

    NetworkConnection(asio::io_context& io, std::shared_ptr<PacketHelper> helper, Settings settings);
    ~NetworkConnection();
    NetworkConnection(const NetworkConnection&) = delete;
    NetworkConnection& operator=(const NetworkConnection&) = delete;

    // Main thread. Resolves and connects on the network thread.
    void Start();
    // Main thread. Closes the socket on the network thread; nothing is reported afterwards.
    void Close();
    // Main thread. Appends what happened since the last call, in order.
    void TakeResults(std::deque<Result>& out);
    // Main thread. Serialises into the send queue unless that would hold more than maxQueueBytes; error
    // receives the reason of a refusal.
    EnqueueStatus Enqueue(const Serializer& serialize, std::int64_t maxQueueBytes, std::string& error);
    // Bytes queued and not yet handed to the socket.
    std::int64_t QueuedBytes() const;

private:
    static constexpr std::size_t kReadBufferBytes = 64 * 1024;

    void Post(Result result);
    void Fail(NetworkErrorCode code, const std::string& message);
    void Finish();
    void OnResolved(const std::error_code& ec, const asio::ip::tcp::resolver::results_type& endpoints);
    void OnConnected(const std::error_code& ec);
    void StartRead();
    void OnRead(const std::error_code& ec, std::size_t n, bool intoBody);
    // Hands every whole header and body in the read buffer over; false once the connection failed.
    bool Consume();
    bool BeginFrame();
    void StartWrite();
    void OnWritten(const std::error_code& ec, std::size_t n);
    std::string Where() const;

    asio::io_context& io_;
    const std::shared_ptr<PacketHelper> helper_;
    const Settings settings_;

    // Network thread only.
    asio::ip::tcp::socket socket_;
    asio::ip::tcp::resolver resolver_;
    asio::steady_timer timer_;
    bool finished_ = false;
    bool connected_ = false;
    Bytes in_;
    std::size_t inBegin_ = 0;
    std::size_t inEnd_ = 0;
    std::shared_ptr<PacketStream> headerStream_;
    std::shared_ptr<PacketHeaderBase> header_;  // the frame whose body is being read
    Bytes body_;
    std::size_t bodyFilled_ = 0;
    Bytes writing_;  // the bytes of the write in progress

    // Shared with the main thread.
    std::atomic<bool> closedByOwner_{false};
    mutable std::mutex mutex_;
    std::deque<Result> results_;
    std::shared_ptr<PacketStream> outgoing_;  // serialised, not yet handed to a write
    std::int64_t queued_ = 0;                 // outgoing_ plus writing_
    bool writeScheduled_ = false;
};

}  // namespace vornel::fw
