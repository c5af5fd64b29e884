/*
 * Runs one TCP channel on the main thread: it starts and ends connections, queues outgoing packets
 * and turns what the connection reports into events and handler calls. Connect builds a fresh
 * NetworkConnection and resets the counters. Update then moves the connection's reports into
 * inbox_, handles them in order and runs the heartbeat last. A connection that ends passes through
 * CloseConnection, which is where the closed event is raised. Headers, packets and event records
 * are pooled, so each path through the code has to give them back or hand them to the event
 * component.
 */
#include "platform/framework/network/NetworkChannel.h"

#include <cmath>
#include <utility>

#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/NetworkClosedEventArgs.h"
#include "platform/framework/network/NetworkComponent.h"
#include "platform/framework/network/NetworkConnectedEventArgs.h"
#include "platform/framework/network/NetworkConnection.h"
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"
#include "platform/framework/network/NetworkErrorEventArgs.h"
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"
#include "platform/framework/network/NetworkThread.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHandler.h"
#include "platform/framework/network/PacketHeaderBase.h"
#include "platform/framework/network/PacketHelper.h"
#include "platform/framework/network/PacketStream.h"

namespace vornel::fw {

namespace {

// Gives a pooled record back to the reference pool when it leaves the scope, whatever happens in between.
template <class T>
struct ReleaseOnExit {
    // A reference to the caller's variable, so the guard releases whatever it holds at scope exit
    // and leaves it null.
    std::shared_ptr<T>& record;
    ~ReleaseOnExit() {
        if (record) ReferencePool::Release(std::exchange(record, nullptr));
    }
};

}  // namespace

// The body stream is made once and refilled for each packet, so nothing may rely on its contents
// after the packet is read.
NetworkChannel::NetworkChannel(std::string name, std::shared_ptr<PacketHelper> helper,
                               std::weak_ptr<NetworkComponent> owner)
    : name_(std::move(name)),
      helper_(std::move(helper)),
      owner_(std::move(owner)),
      bodyStream_(std::make_shared<PacketStream>()) {}

// Covers a channel dropped without Shutdown. The connection is closed directly because
// CloseConnection could raise an event, which needs a shared pointer to this object.
NetworkChannel::~NetworkChannel() {
    if (connection_) connection_->Close();
}

// All checks come before the first change, so a call they refuse leaves the channel as it was,
// counters included.
void NetworkChannel::Connect(const std::string& address, std::int32_t port) {
    if (IsDestroyed()) throw FrameworkException("Network channel '" + name_ + "' has been destroyed.");
    if (state_ != State::Closed)
        throw FrameworkException("Network channel '" + name_ + "' is " +
                                 (state_ == State::Connected ? "connected" : "connecting") + " already.");
    if (address.empty()) throw FrameworkException("Network channel '" + name_ + "': the address is empty.");
    if (port < 1 || port > 65535)
        throw FrameworkException("Network channel '" + name_ + "': port " + std::to_string(port) +
                                 " is outside 1..65535.");
    // The helper is asked again on each connect. Lengths 1 to 1024 pass; 0 and 1025 throw.
    const std::int32_t headerLength = helper_->PacketHeaderLength();
    if (headerLength < 1 || headerLength > kMaxHeaderLength)
        throw FrameworkException("Network channel '" + name_ + "': packet header length " +
                                 std::to_string(headerLength) + " is outside 1.." + std::to_string(kMaxHeaderLength) +
                                 ".");
    auto owner = owner_.lock();
    if (!owner) throw FrameworkException("Network channel '" + name_ + "' has no network manager.");

    NetworkConnection::Settings settings;
    settings.host = address;
    settings.port = port;
    settings.connectTimeout = connectTimeout_;
    settings.headerLength = headerLength;
    settings.maxFrameBytes = maxFrameBytes_;
    // Settings are copied into the connection here, so changing the timeout or the frame limit
    // later does not reach a connection already made.
    connection_ = std::make_shared<NetworkConnection>(owner->Thread().Context(), helper_, std::move(settings));
    DropInbox();
    state_ = State::Connecting;
    sentPacketCount_ = 0;
    receivedPacketCount_ = 0;
    missHeartBeatCount_ = 0;
    heartBeatElapseSeconds_ = 0;
    heartBeatPending_ = false;
    connection_->Start();
}

void NetworkChannel::Close() { CloseConnection(true); }

void NetworkChannel::DropInbox() {
    for (auto& report : inbox_)
        if (report.header) ReferencePool::Release(report.header);
    inbox_.clear();
}

// State becomes Closed first, so a nested call returns at once. The event is raised last, when the
// connection and inbox are gone, so whoever reacts to it finds a closed channel that can Connect
// again. A channel that was only connecting closes without the event.
void NetworkChannel::CloseConnection(bool raiseEvents) {
    if (state_ == State::Closed) return;
    const bool wasConnected = state_ == State::Connected;
    state_ = State::Closed;
    if (connection_) connection_->Close();
    connection_.reset();
    DropInbox();
    if (wasConnected && raiseEvents)
        FireEvent(ReferencePool::Acquire<NetworkClosedEventArgs>()->Fill(SharedAs<NetworkChannel>()));
}

// A channel that is still connecting refuses packets too; nothing is held back until the
// connection is up.
bool NetworkChannel::Send(const std::shared_ptr<Packet>& packet) {
    if (state_ != State::Connected) {
        FireError(NetworkErrorCode::NotConnected, "network channel '" + name_ + "' is not connected");
        return false;
    }
    if (IsNull(packet)) {
        FireError(NetworkErrorCode::SerializeError, "the packet to send is null");
        return false;
    }
    std::string error;
    // Serialisation runs through the callback given to Enqueue, which lets one status cover both a
    // refusing helper and a full queue. Only Queued raises the sent count.
    auto status = connection_->Enqueue(
        [&](const std::shared_ptr<PacketStream>& destination) { return helper_->Serialize(packet, destination); },
        maxSendQueueBytes_, error);
    switch (status) {
        case NetworkConnection::EnqueueStatus::Queued:
            ++sentPacketCount_;
            return true;
        case NetworkConnection::EnqueueStatus::SerializeFailed:
            FireError(NetworkErrorCode::SerializeError, error);
            return false;
        case NetworkConnection::EnqueueStatus::QueueFull:
            FireError(NetworkErrorCode::SendQueueFull, error);
            return false;
    }
    return false;
}

// The id is read once, at registration, and is the key from then on.
void NetworkChannel::RegisterHandler(const std::shared_ptr<PacketHandler>& handler) {
    if (IsNull(handler)) throw FrameworkException("Packet handler is invalid.");
    const std::int32_t id = handler->Id();
    if (handlers_.count(id) != 0)
        throw FrameworkException("Network channel '" + name_ + "' has a handler for packet id " + std::to_string(id) +
                                 " already.");
    handlers_.emplace(id, handler);
}

void NetworkChannel::SetHeartBeatInterval(float seconds) {
    // The finite test is needed because NaN < 0 is false, so NaN would pass the range test alone.
    if (!std::isfinite(seconds) || seconds < 0)
        throw FrameworkException("HeartBeatInterval must be 0 or a positive number of seconds, not " +
                                 std::to_string(seconds) + ".");
    heartBeatInterval_ = seconds;
}

void NetworkChannel::SetConnectTimeout(float seconds) {
    // Unlike the heartbeat interval, 0 is refused here: it does not switch the timeout off.
    if (!std::isfinite(seconds) || seconds <= 0)
        throw FrameworkException("ConnectTimeout must be a positive number of seconds, not " + std::to_string(seconds) +
                                 ".");
    connectTimeout_ = seconds;
}

void NetworkChannel::SetMaxFrameBytes(std::int32_t bytes) {
    if (bytes <= 0) throw FrameworkException("MaxFrameBytes must be positive, not " + std::to_string(bytes) + ".");
    maxFrameBytes_ = bytes;
}

// The limit is passed along with every Send, so a new value also applies to the open connection
// from the next packet on.
void NetworkChannel::SetMaxSendQueueBytes(std::int64_t bytes) {
    if (bytes <= 0) throw FrameworkException("MaxSendQueueBytes must be positive, not " + std::to_string(bytes) + ".");
    maxSendQueueBytes_ = bytes;
}

std::int64_t NetworkChannel::SendQueueBytes() const { return connection_ ? connection_->QueuedBytes() : 0; }

void NetworkChannel::Update(float realElapseSeconds) {
    if (!connection_) return;
    // connection_ is non-null while connecting as well, which is how the connected report gets
    // picked up.
    connection_->TakeResults(inbox_);
    // A handler may close, reconnect or destroy the channel; what the old connection reported then goes.
    const auto connection = connection_;
    // The local shared pointer keeps the old connection alive, so a new one cannot reuse its
    // address and the comparison reliably detects a reconnect made by a handler.
    while (!inbox_.empty() && connection_ == connection) {
        // The report is taken out of the queue before it is handled, because a handler that closes
        // the channel clears inbox_ and would destroy a report still in it.
        NetworkReport report = std::move(inbox_.front());
        inbox_.pop_front();
        Handle(report);
    }
    // State is read again after the reports, so a channel that closed or began reconnecting in
    // this loop sends no heartbeat.
    if (state_ == State::Connected) HeartBeat(realElapseSeconds);
}

void NetworkChannel::Handle(NetworkReport& report) {
    switch (report.kind) {
        case NetworkReport::Kind::Connected:
            // Set before the event is raised, so Send is accepted by the time a subscriber learns
            // of the connection.
            state_ = State::Connected;
            FireEvent(ReferencePool::Acquire<NetworkConnectedEventArgs>()->Fill(SharedAs<NetworkChannel>()));
            break;
        case NetworkReport::Kind::Packet:
            HandlePacket(report);
            break;
        case NetworkReport::Kind::CustomError:
            FireEvent(ReferencePool::Acquire<NetworkCustomErrorEventArgs>()->Fill(SharedAs<NetworkChannel>(),
                                                                                  report.customErrorData));
            break;
        case NetworkReport::Kind::Error:
            // The error is raised before closing, which gives the error-then-closed order. If the
            // attempt was still connecting, CloseConnection adds no closed event.
            FireError(report.code, report.message);
            CloseConnection(true);
            break;
        case NetworkReport::Kind::PeerClosed:
            CloseConnection(true);
            break;
    }
}

// Reads one packet and dispatches it. Header and packet go back to the pool on every way out, a
// throwing handler included, so a handler must not keep the packet. A packet that cannot be read
// raises an error event but leaves the connection open.
void NetworkChannel::HandlePacket(NetworkReport& report) {
    ReleaseOnExit<PacketHeaderBase> headerGuard{report.header};
    bodyStream_->Reset(std::move(report.body));
    Any customErrorData;
    std::shared_ptr<Packet> packet;
    try {
        packet = helper_->DeserializePacket(report.header, bodyStream_, customErrorData);
    } catch (const std::exception& e) {
        bodyStream_->Clear();
        FireError(NetworkErrorCode::DeserializePacketError, e.what());
        return;
    }
    bodyStream_->Clear();
    ReleaseOnExit<Packet> packetGuard{packet};
    // Custom error data does not stop the dispatch: a helper may give both data and a packet. Data
    // without a packet raises this event and then the error below.
    if (!customErrorData.IsNone())
        FireEvent(
            ReferencePool::Acquire<NetworkCustomErrorEventArgs>()->Fill(SharedAs<NetworkChannel>(), customErrorData));
    if (!packet) {
        FireError(NetworkErrorCode::DeserializePacketError, "the packet helper gave no packet");
        return;
    }
    // Counted before the handler lookup, so a packet nobody handles still counts as received and
    // still proves the peer alive.
    ++receivedPacketCount_;
    missHeartBeatCount_ = 0;
    heartBeatPending_ = false;
    if (resetHeartBeatElapseSecondsWhenReceivePacket_) heartBeatElapseSeconds_ = 0;
    auto it = handlers_.find(packet->Id());
    if (it == handlers_.end()) {
        FrameworkLog::Warning("Network channel '" + name_ + "' has no handler for packet id " +
                              std::to_string(packet->Id()) + ".");
        return;
    }
    auto handler = it->second;  // the handler may unregister itself
    handler->Handle(shared_from_this(), packet);
}

// With an interval of 30 and no packets arriving, the first heartbeat goes out at about 30 s and
// sets the pending flag; at about 60 s the flag is still set, so the miss count becomes 1 and the
// next heartbeat is sent. A packet at 45 s would have cleared the flag and no miss would be
// raised. Misses only raise events; they do not close the channel here.
void NetworkChannel::HeartBeat(float realElapseSeconds) {
    if (heartBeatInterval_ <= 0) return;
    heartBeatElapseSeconds_ += realElapseSeconds;
    if (heartBeatElapseSeconds_ < heartBeatInterval_) return;
    // The excess is dropped, not carried over: 29.98 + 0.05 passes 30 and restarts from 0, not
    // 0.03. One long frame therefore gives at most one heartbeat.
    heartBeatElapseSeconds_ = 0;
    if (heartBeatPending_) {
        ++missHeartBeatCount_;
        FireEvent(ReferencePool::Acquire<NetworkMissHeartBeatEventArgs>()->Fill(SharedAs<NetworkChannel>(),
                                                                                missHeartBeatCount_));
    }
    // A helper that returns false leaves the flag unchanged, so a heartbeat that did not count
    // cannot start a miss.
    if (helper_->SendHeartBeat()) heartBeatPending_ = true;
}

// A failing helper is logged, not passed on, so the channel is still marked destroyed and the
// manager can go on with its other channels. The mark comes last, after the helper has finished
// with the channel.
void NetworkChannel::Shutdown() {
    CloseConnection(false);
    handlers_.clear();
    try {
        helper_->Shutdown();
    } catch (const std::exception& e) {
        FrameworkLog::Error("Network channel '" + name_ + "': the helper's shutdown failed: " + e.what());
    }
    MarkDestroyed();
}

void NetworkChannel::FireError(NetworkErrorCode code, const std::string& message) {
    FireEvent(ReferencePool::Acquire<NetworkErrorEventArgs>()->Fill(SharedAs<NetworkChannel>(), code, message));
}

void NetworkChannel::FireEvent(const std::shared_ptr<GameEventArgs>& e) {
    auto events = ComponentRegistry::Get<EventComponent>();
    auto owner = owner_.lock();
    // With no event component or no manager left, nobody else would return the record to the pool,
    // so it is released here.
    if (!events || !owner) {
        ReferencePool::Release(e);
        return;
    }
    events->Fire(owner, e);
}

}  // namespace vornel::fw
