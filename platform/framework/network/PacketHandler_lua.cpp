/*
 * Describes PacketHandler to the reflection registry under its own name, with Id as a getter
 * alone; Type() looks that description up.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHandler.h"

namespace vornel::fw {

const TypeInfo* PacketHandler::Type() const { return TypeRegistry::Instance().Find<PacketHandler>(); }

void ReflectPacketHandler() {
    TypeBuilder<PacketHandler>("PacketHandler")
        .Property("Id", &PacketHandler::Id)
        .Method("Handle", &PacketHandler::Handle);
}

}  // namespace vornel::fw
