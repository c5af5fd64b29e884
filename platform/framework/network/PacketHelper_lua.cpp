/*
 * Describes the PacketHelper interface for reflection: the header length is read as a property,
 * the other six operations are called as methods. They are pure virtual, so a call through them
 * reaches the concrete helper's override.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHeaderBase.h"
#include "platform/framework/network/PacketHelper.h"
#include "platform/framework/network/PacketStream.h"

namespace vornel::fw {

const TypeInfo* PacketHelper::Type() const { return TypeRegistry::Instance().Find<PacketHelper>(); }

void ReflectPacketHelper() {
    using H = PacketHelper;
    // No constructor is listed, as the class is abstract.
    TypeBuilder<H>("PacketHelper")
        .Property("PacketHeaderLength", &H::PacketHeaderLength)
        .Method("Initialize", &H::Initialize)
        .Method("Shutdown", &H::Shutdown)
        .Method("SendHeartBeat", &H::SendHeartBeat)
        .Method("Serialize", &H::Serialize)
        .Method("DeserializePacketHeader", &H::DeserializePacketHeader)
        .Method("DeserializePacket", &H::DeserializePacket);
}

}  // namespace vornel::fw
