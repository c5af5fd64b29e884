/*
 * Describes NetworkChannelHelper to the reflection registry: its channel, its header length and
 * the packet helper operations. Type() looks up the entry made here. The static wire-format
 * functions and the event handlers are not described, so they cannot be reached through this
 * entry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHeaderBase.h"
#include "platform/framework/network/PacketStream.h"
#include "src/net/NetworkChannelHelper.h"

namespace vornel::game {

const TypeInfo* NetworkChannelHelper::Type() const { return TypeRegistry::Instance().Find<NetworkChannelHelper>(); }

// Serialize is overloaded, so its address alone is ambiguous; the casts pick one signature for
// each entry. Both entries share a name and differ in their parameters, so a changed signature
// must be changed in its cast too.
void ReflectNetworkChannelHelper() {
    using H = NetworkChannelHelper;
    using Packet = const std::shared_ptr<fw::Packet>&;
    // Serialize(packet) gives the frame; Serialize(packet, stream) writes it into the stream.
    TypeBuilder<H>("NetworkChannelHelper")
        .Base<fw::PacketHelper>()
        .Constructor<>()
        .Field("m_NetworkChannel", &H::m_NetworkChannel, false)
        .Property("PacketHeaderLength", &H::PacketHeaderLength)
        .Method("Initialize", &H::Initialize)
        .Method("Shutdown", &H::Shutdown)
        .Method("SendHeartBeat", &H::SendHeartBeat)
        .Method("Serialize", static_cast<Bytes (H::*)(Packet)>(&H::Serialize))
        .Method("Serialize", static_cast<bool (H::*)(Packet, const std::shared_ptr<fw::PacketStream>&)>(&H::Serialize))
        .Method("DeserializePacketHeader", &H::DeserializePacketHeader)
        .Method("DeserializePacket", &H::DeserializePacket);
}

}  // namespace vornel::game
