/*
 * Describes the channel to the type registry so that scripts can use it: its state and counters,
 * its tunable limits, and the calls to connect, close, send and register handlers. Update and
 * Shutdown are left out, since the manager drives those.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHandler.h"
#include "platform/framework/network/PacketHelper.h"

namespace vornel::fw {

// The lookup is by C++ type, so it does not depend on the name given to scripts.
const TypeInfo* NetworkChannel::Type() const { return TypeRegistry::Instance().Find<NetworkChannel>(); }

void ReflectNetworkChannel() {
    using C = NetworkChannel;
    // A property given one accessor can only be read; those with a second go through the channel's
    // setters, so scripts meet the same range checks and exceptions as C++ callers.
    TypeBuilder<C>("NetworkChannel")
        .Property("Name", &C::Name)
        .Property("Helper", &C::Helper)
        .Property("Connected", &C::Connected)
        .Property("Connecting", &C::Connecting)
        .Property("SentPacketCount", &C::SentPacketCount)
        .Property("ReceivedPacketCount", &C::ReceivedPacketCount)
        .Property("MissHeartBeatCount", &C::MissHeartBeatCount)
        .Property("HeartBeatInterval", &C::HeartBeatInterval, &C::SetHeartBeatInterval)
        .Property("HeartBeatElapseSeconds", &C::HeartBeatElapseSeconds)
        .Property("ResetHeartBeatElapseSecondsWhenReceivePacket", &C::ResetHeartBeatElapseSecondsWhenReceivePacket,
                  &C::SetResetHeartBeatElapseSecondsWhenReceivePacket)
        .Property("ConnectTimeout", &C::ConnectTimeout, &C::SetConnectTimeout)
        .Property("MaxFrameBytes", &C::MaxFrameBytes, &C::SetMaxFrameBytes)
        .Property("MaxSendQueueBytes", &C::MaxSendQueueBytes, &C::SetMaxSendQueueBytes)
        .Property("SendQueueBytes", &C::SendQueueBytes)
        .Method("Connect", &C::Connect)
        .Method("Close", &C::Close)
        .Method("Send", &C::Send)
        .Method("RegisterHandler", &C::RegisterHandler);
}

}  // namespace vornel::fw
