#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::fw {

class NetworkChannel;
class Packet;
class PacketHeaderBase;
class PacketStream;

// What a network channel asks of the wire format, supplied by the game for each channel.
//
// The channel reads exactly PacketHeaderLength() bytes and hands them to DeserializePacketHeader, then
// reads exactly the header's BodyLength() bytes and hands them to DeserializePacket, whatever pieces the
// socket delivered them in; it dispatches the packet to the handler registered for its id. Send hands each
// packet to Serialize, which appends its bytes to the destination. SendHeartBeat is called at the
// channel's heartbeat interval. A helper reports a malformed header or body by throwing; setting
// customErrorData raises a custom-error event with it.
//
// DeserializePacketHeader runs on the network thread: it may use only its arguments and the reference
// pool. Everything else is called on the main thread. A helper's destructor may run on either thread.
class PacketHelper : public Object {
public:
    const TypeInfo* Type() const override;

    virtual std::int32_t PacketHeaderLength() const = 0;
    // Called when the channel is created with this helper, and when it is destroyed.
    virtual void Initialize(const std::shared_ptr<NetworkChannel>& networkChannel) = 0;
    virtual void Shutdown() = 0;
    // Whether a heartbeat counts as sent (a heartbeat that counts and gets no packet in answer within the
    // next interval is a missed heartbeat).
    virtual bool SendHeartBeat() = 0;
    virtual bool Serialize(const std::shared_ptr<Packet>& packet, const std::shared_ptr<PacketStream>& destination) = 0;
    virtual std::shared_ptr<PacketHeaderBase> DeserializePacketHeader(const std::shared_ptr<PacketStream>& source,
                                                                      Any& customErrorData) = 0;
    virtual std::shared_ptr<Packet> DeserializePacket(const std::shared_ptr<PacketHeaderBase>& packetHeader,
                                                      const std::shared_ptr<PacketStream>& source,
                                                      Any& customErrorData) = 0;
};

}  // namespace vornel::fw
