/*
 * Describes PacketHeader to the reflection registry with its length field and Clear, and lets
 * Type() find that entry again.
 */
#include "platform/core/TypeBuilder.h"
#include "src/net/PacketHeader.h"

namespace vornel::game {

const TypeInfo* PacketHeader::Type() const { return TypeRegistry::Instance().Find<PacketHeader>(); }

void ReflectPacketHeader() {
    TypeBuilder<PacketHeader>("PacketHeader")
        .Base<fw::PacketHeaderBase>()
        .Constructor<>()
        .Field("PacketLength", &PacketHeader::PacketLength)
        .Method("Clear", &PacketHeader::Clear);
}

}  // namespace vornel::game
