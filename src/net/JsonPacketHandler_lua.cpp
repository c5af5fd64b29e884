/*
 * Enters JsonPacketHandler in the reflection registry with its base class, default constructor, Id
 * and Handle, and answers Type() by looking up that same entry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/Packet.h"
#include "src/net/JsonPacketHandler.h"

namespace vornel::game {

const TypeInfo* JsonPacketHandler::Type() const { return TypeRegistry::Instance().Find<JsonPacketHandler>(); }

void ReflectJsonPacketHandler() {
    TypeBuilder<JsonPacketHandler>("JsonPacketHandler")
        .Base<fw::PacketHandler>()
        .Constructor<>()
        .Property("Id", &JsonPacketHandler::Id)
        .Method("Handle", &JsonPacketHandler::Handle);
}

}  // namespace vornel::game
