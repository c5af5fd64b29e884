/*
 * Runs one TCP connection from name lookup to close, cutting the incoming bytes into frames and
 * writing out queued packets. Start leads through OnResolved and OnConnected to a loop of
 * StartRead, OnRead and Consume, which ends when a step fails, the peer closes or Finish runs.
 * Sending goes the other way: Enqueue serialises under the mutex, and StartWrite and OnWritten
 * drain the queue one write at a time. Reports cross to the caller's thread through results_,
 * guarded by the same mutex, while socket, timer and frame state are touched only in handlers.
 */
#include "platform/framework/network/NetworkConnection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/PacketHeaderBase.h"
#include "platform/framework/network/PacketHelper.h"
#include "platform/framework/network/PacketStream.h"

namespace vornel::fw {

using asio::ip::tcp;

namespace {

// Formats a duration for messages by trimming what std::to_string pads: 2.5 gives "2.500000" and
// then "2.5", while 10 gives "10.000000", "10." and then "10". The dot stops the loop before it
// reaches zeros of the whole part.
std::string Seconds(float s) {
    std::string text = std::to_string(s);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Gives the pooled headers of results nobody will take back to the pool.
void ReleaseHeaders(std::deque<NetworkConnection::Result>& results) {
    for (auto& r : results)
        if (r.header) ReferencePool::Release(std::exchange(r.header, nullptr));
    results.clear();
}

}  // namespace

NetworkConnection::NetworkConnection(asio::io_context& io, std::shared_ptr<PacketHelper> helper, Settings settings)
    : io_(io),
      helper_(std::move(helper)),
      settings_(std::move(settings)),
      socket_(io),
      resolver_(io),
      timer_(io),
      in_(kReadBufferBytes),
      headerStream_(std::make_shared<PacketStream>()),
      outgoing_(std::make_shared<PacketStream>()) {}

// Handlers hold a shared pointer to the connection, so this runs only after the last of them has
// gone.
NetworkConnection::~NetworkConnection() {
    // A header taken from the pool for a frame that never completed goes back to it.
    if (header_) ReferencePool::Release(header_);
    ReleaseHeaders(results_);
}

std::string NetworkConnection::Where() const { return settings_.host + ":" + std::to_string(settings_.port); }

void NetworkConnection::Start() {
    // The captured self keeps the connection alive until the handler has run, as in the other
    // handlers below.
    asio::post(io_, [self = shared_from_this()] {
        if (self->finished_) return;
        const auto timeout = std::chrono::duration<double>(self->settings_.connectTimeout);
        self->timer_.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout));
        self->timer_.async_wait([self](const std::error_code& ec) {
            // Cancelling the timer completes the wait with an error, but an expiry already queued
            // arrives without one, so the flags are checked as well.
            if (ec || self->finished_ || self->connected_) return;
            self->Fail(NetworkErrorCode::ConnectTimeout, "no connection to " + self->Where() + " within " +
                                                             Seconds(self->settings_.connectTimeout) + " seconds");
        });
        self->resolver_.async_resolve(self->settings_.host, std::to_string(self->settings_.port),
                                      tcp::resolver::numeric_service,
                                      [self](const std::error_code& ec, const tcp::resolver::results_type& endpoints) {
                                          self->OnResolved(ec, endpoints);
                                      });
    });
}

void NetworkConnection::Close() {
    {
        // The flag is set and the reports are dropped under the lock Post takes, so a report is
        // either released here or turned away by Post.
        std::lock_guard lock(mutex_);
        closedByOwner_ = true;
        ReleaseHeaders(results_);
    }
    asio::post(io_, [self = shared_from_this()] { self->Finish(); });
}

void NetworkConnection::TakeResults(std::deque<Result>& out) {
    std::lock_guard lock(mutex_);
    if (results_.empty()) return;
    // An empty destination just trades places with the queue; otherwise the reports are appended
    // behind those still waiting, which keeps their order.
    if (out.empty()) {
        out.swap(results_);
        return;
    }
    for (auto& r : results_) out.push_back(std::move(r));
    results_.clear();
}

std::int64_t NetworkConnection::QueuedBytes() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

NetworkConnection::EnqueueStatus NetworkConnection::Enqueue(const Serializer& serialize, std::int64_t maxQueueBytes,
                                                            std::string& error) {
    std::lock_guard lock(mutex_);
    // The length before the packet marks where to cut if the packet is refused, so no half-written
    // bytes stay between whole packets.
    const auto before = static_cast<std::size_t>(outgoing_->Length());
    bool ok = false;
    try {
        ok = serialize(outgoing_);
        if (!ok) error = "the packet helper could not serialise the packet";
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        outgoing_->Truncate(before);
        return EnqueueStatus::SerializeFailed;
    }
    const auto added = static_cast<std::int64_t>(outgoing_->Length()) - static_cast<std::int64_t>(before);
    // Bytes of the write in progress count too. With a bound of 1000 and 900 queued, a packet of
    // 100 bytes is accepted and one of 150 is cut off again.
    if (queued_ + added > maxQueueBytes) {
        outgoing_->Truncate(before);
        error = "the send queue holds " + std::to_string(queued_) + " bytes; " + std::to_string(added) +
                " more would exceed its bound of " + std::to_string(maxQueueBytes) + " bytes";
        return EnqueueStatus::QueueFull;
    }
    queued_ += added;
    // Only one write may be under way on the socket. While the flag is set, new bytes just wait in
    // outgoing_ for OnWritten to pick them up.
    if (added > 0 && !writeScheduled_) {
        writeScheduled_ = true;
        asio::post(io_, [self = shared_from_this()] { self->StartWrite(); });
    }
    return EnqueueStatus::Queued;
}

void NetworkConnection::Post(Result result) {
    std::lock_guard lock(mutex_);
    if (closedByOwner_) {
        // The owner has gone: a frame read meanwhile goes back to the pool instead of waiting for ever.
        if (result.header) ReferencePool::Release(std::exchange(result.header, nullptr));
        return;
    }
    results_.push_back(std::move(result));
}

void NetworkConnection::Fail(NetworkErrorCode code, const std::string& message) {
    // Only the first failure is reported; errors that follow from closing the socket are not.
    if (finished_) return;
    Result r;
    r.kind = Result::Kind::Error;
    r.code = code;
    r.message = message;
    Post(std::move(r));
    Finish();
}

// Can run more than once, for instance when the owner closes a connection that has already failed.
// Cancelled operations still call their handlers later, and finished_ makes those return without
// doing anything.
void NetworkConnection::Finish() {
    finished_ = true;
    std::error_code ignored;
    timer_.cancel();
    resolver_.cancel();
    if (socket_.is_open()) {
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }
}

void NetworkConnection::OnResolved(const std::error_code& ec, const tcp::resolver::results_type& endpoints) {
    if (finished_) return;
    if (ec) {
        Fail(NetworkErrorCode::AddressError, "cannot resolve '" + settings_.host + "': " + ec.message());
        return;
    }
    asio::async_connect(
        socket_, endpoints,
        [self = shared_from_this()](const std::error_code& e, const tcp::endpoint&) { self->OnConnected(e); });
}

void NetworkConnection::OnConnected(const std::error_code& ec) {
    if (finished_) return;
    if (ec) {
        Fail(NetworkErrorCode::ConnectError, "cannot connect to " + Where() + ": " + ec.message());
        return;
    }
    // Set before the cancel so that a timeout already waiting to run finds the connection made and
    // does not fail it.
    connected_ = true;
    timer_.cancel();
    std::error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    // Queued before the first read starts, so the owner sees Connected ahead of any packet.
    Post(Result{Result::Kind::Connected});
    StartRead();
}

void NetworkConnection::StartRead() {
    auto self = shared_from_this();
    // A body longer than what the buffer holds is read straight into its own storage.
    if (header_ && inBegin_ == inEnd_) {
        // The read is limited to what the body still lacks, so no byte of the next frame lands in
        // it. That amount is above zero, because Consume has already handed over any complete
        // body.
        socket_.async_read_some(asio::buffer(body_.data() + bodyFilled_, body_.size() - bodyFilled_),
                                [self](const std::error_code& ec, std::size_t n) { self->OnRead(ec, n, true); });
        return;
    }
    if (inBegin_ == inEnd_) {
        inBegin_ = inEnd_ = 0;
    } else if (in_.size() - inEnd_ < static_cast<std::size_t>(settings_.headerLength)) {
        // Part of a header is left near the end of the buffer, without a whole header's length
        // free behind it. With 65536 bytes, a header of 8 and unread bytes from 65530 to 65533,
        // only 3 are free, so the 3 unread bytes move to the front.
        std::memmove(in_.data(), in_.data() + inBegin_, inEnd_ - inBegin_);
        inEnd_ -= inBegin_;
        inBegin_ = 0;
    }
    socket_.async_read_some(asio::buffer(in_.data() + inEnd_, in_.size() - inEnd_),
                            [self](const std::error_code& ec, std::size_t n) { self->OnRead(ec, n, false); });
}

void NetworkConnection::OnRead(const std::error_code& ec, std::size_t n, bool intoBody) {
    if (finished_) return;
    if (ec) {
        if (ec == asio::error::eof) {
            // An end of stream is a normal close only between frames; a pending header or leftover
            // bytes mean that a frame was cut short.
            if (header_ || inBegin_ != inEnd_) {
                Fail(NetworkErrorCode::ReceiveError, "the peer closed the connection in the middle of a frame");
            } else {
                Post(Result{Result::Kind::PeerClosed});
                Finish();
            }
        } else {
            Fail(NetworkErrorCode::ReceiveError, "cannot read from " + Where() + ": " + ec.message());
        }
        return;
    }
    if (intoBody) {
        bodyFilled_ += n;
    } else {
        inEnd_ += n;
    }
    if (Consume()) StartRead();
}

// One read may bring several frames or a fraction of one. With headers of 8 bytes and bodies of
// 10, a read of 30 bytes completes one frame, starts the second and copies 4 bytes of its body;
// the remaining 6 are then read directly into body_.
bool NetworkConnection::Consume() {
    for (;;) {
        if (!header_) {
            if (inEnd_ - inBegin_ < static_cast<std::size_t>(settings_.headerLength)) return true;
            if (!BeginFrame()) return false;
        }
        const std::size_t take = std::min(inEnd_ - inBegin_, body_.size() - bodyFilled_);
        if (take > 0) {
            std::memcpy(body_.data() + bodyFilled_, in_.data() + inBegin_, take);
            bodyFilled_ += take;
            inBegin_ += take;
        }
        // A body of length zero passes this test at once, so its packet is posted without waiting
        // for more data.
        if (bodyFilled_ < body_.size()) return true;
        Result r;
        r.kind = Result::Kind::Packet;
        r.header = std::move(header_);
        r.body = std::move(body_);
        header_.reset();
        body_ = Bytes();
        bodyFilled_ = 0;
        Post(std::move(r));
    }
}

bool NetworkConnection::BeginFrame() {
    const auto length = static_cast<std::size_t>(settings_.headerLength);
    headerStream_->Assign(in_.data() + inBegin_, length);
    // The header's bytes are used up here, so what follows in the buffer is the start of the body.
    inBegin_ += length;
    Any customErrorData;
    std::shared_ptr<PacketHeaderBase> header;
    try {
        header = helper_->DeserializePacketHeader(headerStream_, customErrorData);
    } catch (const std::exception& e) {
        Fail(NetworkErrorCode::DeserializePacketHeaderError, e.what());
        return false;
    }
    // Custom error data is reported even when no header came back, and does not end the connection
    // by itself.
    if (!customErrorData.IsNone()) {
        Result r;
        r.kind = Result::Kind::CustomError;
        r.customErrorData = std::move(customErrorData);
        Post(std::move(r));
    }
    if (!header) {
        Fail(NetworkErrorCode::DeserializePacketHeaderError, "the packet helper gave no header");
        return false;
    }
    // The length is checked before anything is allocated for the body.
    const std::int32_t bodyLength = header->BodyLength();
    // A length equal to the limit is still accepted. The refused header is released here because
    // header_ does not hold it yet, so the destructor would not return it to the pool.
    if (bodyLength < 0 || bodyLength > settings_.maxFrameBytes) {
        ReferencePool::Release(header);
        Fail(NetworkErrorCode::DeserializePacketHeaderError,
             bodyLength < 0 ? "packet length " + std::to_string(bodyLength) + " is negative"
                            : "packet length " + std::to_string(bodyLength) + " exceeds the limit of " +
                                  std::to_string(settings_.maxFrameBytes) + " bytes");
        return false;
    }
    header_ = std::move(header);
    body_ = Bytes(static_cast<std::size_t>(bodyLength));
    bodyFilled_ = 0;
    return true;
}

// Takes all waiting bytes in one swap and writes them outside the lock, so Enqueue can go on
// filling outgoing_. The buffer in writing_ must stay unchanged until OnWritten, since asio does
// not copy it.
void NetworkConnection::StartWrite() {
    if (finished_) return;
    {
        std::lock_guard lock(mutex_);
        outgoing_->Swap(writing_);
    }
    asio::async_write(
        socket_, asio::buffer(writing_),
        [self = shared_from_this()](const std::error_code& ec, std::size_t n) { self->OnWritten(ec, n); });
}

void NetworkConnection::OnWritten(const std::error_code& ec, std::size_t n) {
    if (finished_) return;
    if (ec) {
        Fail(NetworkErrorCode::SendError, "cannot write to " + Where() + ": " + ec.message());
        return;
    }
    bool more = false;
    {
        std::lock_guard lock(mutex_);
        // async_write succeeds only once the whole buffer is sent, so n is the size of writing_.
        // With 200 bytes written and 100 waiting, queued_ falls from 300 to 100.
        queued_ -= static_cast<std::int64_t>(n);
        writing_.clear();
        if (outgoing_->Length() > 0) {
            outgoing_->Swap(writing_);
            more = true;
        } else {
            // Cleared under the same lock as the length check, so a packet queued just afterwards
            // sees the flag down and posts a new write.
            writeScheduled_ = false;
        }
    }
    if (more)
        asio::async_write(socket_, asio::buffer(writing_),
                          [self = shared_from_this()](const std::error_code& e, std::size_t written) {
                              self->OnWritten(e, written);
                          });
}

}  // namespace vornel::fw
