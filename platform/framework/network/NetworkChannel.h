#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/framework/network/NetworkErrorCode.h"
#include "platform/framework/network/NetworkReport.h"

namespace vornel::fw {

class GameEventArgs;
class NetworkComponent;
class NetworkConnection;
class Packet;
class PacketHandler;
class PacketHelper;
class PacketStream;

// One TCP channel of the network manager, made by NetworkComponent::CreateNetworkChannel. Main thread only;
// the socket work runs on the manager's network thread, and what it reports is handled in the manager's
// Update: connected, packets (read into the helper's packets and dispatched by id to the registered
// handlers), errors, the peer's close. Events go through the framework's event pool with the manager as
// the sender, each carrying the channel.
//
// Connected and closed events pair up: a channel that connected raises exactly one closed event when it
// closes, whether by Close(), by its peer or after an error that ended the connection (the error event comes
// first); destroying it through the manager closes it without events. A connect that fails raises only the
// error. Heartbeat: while connected and HeartBeatInterval is
// positive, SendHeartBeat is asked for every interval of real time; an interval that ends after a heartbeat
// that counted, with no packet received since, is a missed heartbeat (MissHeartBeatCount goes up and the
// missed-heartbeat event carries it); any received packet sets the count back to 0.
class NetworkChannel : public Object {
public:
    static constexpr float kDefaultHeartBeatInterval = 30;
    static constexpr float kDefaultConnectTimeout = 10;
    static constexpr std::int32_t kDefaultMaxFrameBytes = 4 * 1024 * 1024;
    static constexpr std::int64_t kDefaultMaxSendQueueBytes = 16 * 1024 * 1024;
    static constexpr std::int32_t kMaxHeaderLength = 1024;

    NetworkChannel(std::string name, std::shared_ptr<PacketHelper> helper, std::weak_ptr<NetworkComponent> owner);
    ~NetworkChannel() override;
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    const std::shared_ptr<PacketHelper>& Helper() const { return helper_; }
    bool Connected() const { return state_ == State::Connected; }
    // Between Connect and the connected event (or the error that ends the attempt).
    bool Connecting() const { return state_ == State::Connecting; }

    // Starts connecting; the result comes as an event in a later frame. Throws FrameworkException when the
    // channel is connecting or connected already, or for an empty address or a port outside 1..65535.
    void Connect(const std::string& address, std::int32_t port);
    // Closes the socket at once, dropping what is still queued; the closed event follows when the channel
    // was connected. Does nothing on a closed channel.
    void Close();
    // Serialises the packet with the helper and queues its bytes. False, with an error event, when the
    // channel is not connected, the helper refuses the packet, or the queue would exceed MaxSendQueueBytes.
    bool Send(const std::shared_ptr<Packet>& packet);

    // One handler per packet id; throws FrameworkException for a null handler or an id that has one.
    void RegisterHandler(const std::shared_ptr<PacketHandler>& handler);

    // Counted since the last Connect: packets accepted by Send, packets dispatched.
    std::int32_t SentPacketCount() const { return sentPacketCount_; }
    std::int32_t ReceivedPacketCount() const { return receivedPacketCount_; }
    std::int32_t MissHeartBeatCount() const { return missHeartBeatCount_; }

    // Seconds; 0 switches the heartbeat off. Throws FrameworkException for a negative or non-finite value.
    float HeartBeatInterval() const { return heartBeatInterval_; }
    void SetHeartBeatInterval(float seconds);
    // Real seconds since the last heartbeat (or the connect).
    float HeartBeatElapseSeconds() const { return heartBeatElapseSeconds_; }
    // Whether a received packet also restarts the heartbeat interval (default false: heartbeats go out at a
    // steady pace whatever arrives).
    bool ResetHeartBeatElapseSecondsWhenReceivePacket() const { return resetHeartBeatElapseSecondsWhenReceivePacket_; }
    void SetResetHeartBeatElapseSecondsWhenReceivePacket(bool value) {
        resetHeartBeatElapseSecondsWhenReceivePacket_ = value;
    }
    // Seconds a connect may take, resolving the host included; applies to later connects. Throws
    // FrameworkException for a value that is not a positive finite number.
    float ConnectTimeout() const { return connectTimeout_; }
    void SetConnectTimeout(float seconds);
    // The largest body a received header may announce; a larger one is an error that closes the channel
    // before anything is allocated for it. Applies to later connects. Throws FrameworkException unless positive.
    std::int32_t MaxFrameBytes() const { return maxFrameBytes_; }
    void SetMaxFrameBytes(std::int32_t bytes);
    // The most bytes the send queue holds before Send refuses more. Throws FrameworkException unless positive.
    std::int64_t MaxSendQueueBytes() const { return maxSendQueueBytes_; }
    void SetMaxSendQueueBytes(std::int64_t bytes);
    // Bytes sent with Send and not yet handed to the socket.
    std::int64_t SendQueueBytes() const;

    // Called by the manager every frame with the real time of the frame.
    void Update(float realElapseSeconds);
    // Called by the manager when it destroys the channel: closes it without events, shuts the helper down
    // and marks the channel destroyed.
    void Shutdown();

private:
    enum class State : std::uint8_t { Closed, Connecting, Connected };

    void Handle(NetworkReport& result);
    void HandlePacket(NetworkReport& result);
    void HeartBeat(float realElapseSeconds);
    // Ends the connection; raises the closed event when it was connected.
    void CloseConnection(bool raiseEvents);
    // Forgets what the connection reported and was not handled, giving the headers back to the pool.
    void DropInbox();
    void FireError(NetworkErrorCode code, const std::string& message);
    void FireEvent(const std::shared_ptr<GameEventArgs>& e);

    const std::string name_;
    const std::shared_ptr<PacketHelper> helper_;
    const std::weak_ptr<NetworkComponent> owner_;
    std::map<std::int32_t, std::shared_ptr<PacketHandler>> handlers_;

    State state_ = State::Closed;
    std::shared_ptr<NetworkConnection> connection_;
    std::deque<NetworkReport> inbox_;  // taken from the connection, not handled yet
    std::shared_ptr<PacketStream> bodyStream_;

    std::int32_t sentPacketCount_ = 0;
    std::int32_t receivedPacketCount_ = 0;
    std::int32_t missHeartBeatCount_ = 0;
    float heartBeatInterval_ = kDefaultHeartBeatInterval;
    float heartBeatElapseSeconds_ = 0;
    bool heartBeatPending_ = false;  // a heartbeat counted and no packet has arrived since
    bool resetHeartBeatElapseSecondsWhenReceivePacket_ = false;
    float connectTimeout_ = kDefaultConnectTimeout;
    std::int32_t maxFrameBytes_ = kDefaultMaxFrameBytes;
    std::int64_t maxSendQueueBytes_ = kDefaultMaxSendQueueBytes;
};

}  // namespace vornel::fw
